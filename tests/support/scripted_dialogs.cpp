/*
 * Stands in for the program's dialog service and answers from what the test prepared. A box, file,
 * colour or printer request is recorded first, then takes the front of its queue; with the queue
 * empty it adds a test failure and returns a cancel, so the calling code carries on. Forms take
 * another road: formShown looks up a callback by form name, and a callback is not used up by
 * running.
 */
#include "support/scripted_dialogs.h"

#include <gtest/gtest.h>

namespace o7090::test {

ScriptedDialogs::ScriptedDialogs() : previous_(forms::setDialogs(this)) {}

// The former service goes back first, then the four queues are counted: two unused box answers and
// one unused colour give 3. Callbacks in showAnswers_ are not counted, so one that never ran
// passes silently.
ScriptedDialogs::~ScriptedDialogs() {
  forms::setDialogs(previous_);
  const auto left = msgBoxAnswers_.size() + fileAnswers_.size() + colorAnswers_.size() + printerAnswers_.size();
  if (left > 0) ADD_FAILURE() << left << " scripted dialog answer(s) were never asked for";
}

void ScriptedDialogs::answerMsgBox(int result) { msgBoxAnswers_.push_back(result); }

void ScriptedDialogs::answerFile(std::optional<QString> fileName, int filterIndex) {
  // An empty name stands for a cancelled dialog.
  fileAnswers_.push_back(forms::FileChoice{fileName.value_or(QString()), filterIndex});
}

// A queued nullopt is a cancel the test planned; an empty queue is a request it did not expect,
// and of the two only that one fails the test.
void ScriptedDialogs::answerColor(std::optional<forms::ColorRef> color) { colorAnswers_.push_back(color); }

void ScriptedDialogs::answerPrinter(bool accept) { printerAnswers_.push_back(accept); }

void ScriptedDialogs::onShow(const QString& formName, std::function<void(forms::Form&)> answer) {
  if (answer) showAnswers_[formName] = std::move(answer);
  else showAnswers_.erase(formName);
}

int ScriptedDialogs::msgBox(const QString& prompt, int buttons, const QString& title) {
  msgBoxes_.push_back({prompt, title, buttons});
  if (msgBoxAnswers_.empty()) {
    ADD_FAILURE() << "unexpected message box \"" << prompt.toStdString() << "\" (title \"" << title.toStdString()
                  << "\")";
    return forms::vbCancel;
  }
  const int answer = msgBoxAnswers_.front();
  msgBoxAnswers_.pop_front();
  return answer;
}

// Open and save share one queue, so answers must be queued in the order the program asks; the save
// flag only marks the record and words the failure message.
std::optional<forms::FileChoice> ScriptedDialogs::file(bool save, const forms::FileRequest& request) {
  fileRequests_.push_back({save, request});
  if (fileAnswers_.empty()) {
    ADD_FAILURE() << "unexpected " << (save ? "save" : "open") << " dialog \"" << request.title.toStdString() << "\"";
    return std::nullopt;
  }
  const forms::FileChoice answer = fileAnswers_.front();
  fileAnswers_.pop_front();
  if (answer.fileName.isEmpty()) return std::nullopt;
  return answer;
}

std::optional<forms::FileChoice> ScriptedDialogs::openFile(const forms::FileRequest& request) {
  return file(false, request);
}

std::optional<forms::FileChoice> ScriptedDialogs::saveFile(const forms::FileRequest& request) {
  return file(true, request);
}

std::optional<forms::ColorRef> ScriptedDialogs::chooseColor(forms::ColorRef initial, const QString&) {
  colorRequests_.push_back(initial);
  if (colorAnswers_.empty()) {
    ADD_FAILURE() << "unexpected colour dialog";
    return std::nullopt;
  }
  auto answer = colorAnswers_.front();
  colorAnswers_.pop_front();
  return answer;
}

bool ScriptedDialogs::choosePrinter(QPrinter&, const QString&) {
  ++printerRequests_;
  if (printerAnswers_.empty()) {
    ADD_FAILURE() << "unexpected printer dialog";
    return false;
  }
  const bool answer = printerAnswers_.front();
  printerAnswers_.pop_front();
  return answer;
}

bool ScriptedDialogs::openUrl(const QUrl& url) {
  openedUrls_.push_back(url);
  return openUrlResult_;
}

void ScriptedDialogs::setApplicationFor(const QString& mimeType, bool installed) {
  if (installed) applications_.insert(mimeType);
  else applications_.erase(mimeType);
}

bool ScriptedDialogs::hasApplicationFor(const QString& mimeType) { return applications_.count(mimeType) != 0; }

void ScriptedDialogs::formShown(forms::Form& form, bool modal) {
  shownForms_.push_back(form.Name());
  const auto it = showAnswers_.find(form.Name());
  if (it != showAnswers_.end()) {
    // Without the copy, onShow called for the same form would destroy the function while it is
    // still running.
    const auto answer = it->second;  // the callback may replace itself
    answer(form);
    return;
  }
  // A modeless form needs no answer, as nothing waits for it.
  if (modal) {
    ADD_FAILURE() << "modal form \"" << form.Name().toStdString() << "\" shown with nothing to answer it";
    form.Hide();
  }
}

}  // namespace o7090::test
