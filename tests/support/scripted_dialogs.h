#pragma once
// A dialog service for tests: it records every message box, file, colour,
// printer and desktop request, answers them from queues the test fills, and
// runs per-form callbacks when a form is shown (to answer a dialog window
// before the program waits for it).
//
//   o7090::test::ScriptedDialogs dialogs;          // installed until it ends
//   dialogs.answerMsgBox(forms::vbCancel);          // the next box: Cancel
//   dialogs.onShow("MDI_SDI", [](forms::Form& f) {  // each time MDI_SDI shows
//     f.find<forms::CommandButton>("Command1")->setValue(true);
//   });
//
// A request that comes with no answer queued, and a modal form shown with no
// callback for its name, fail the running test with a message naming it (the
// request then gets a cancel, the form is hidden so nothing waits forever).
// Answers still queued when the service ends fail the test too.

#include "forms/dialogs.h"
#include "forms/form.h"

#include <QString>
#include <QUrl>

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace o7090::test {

struct MsgBoxCall {
  QString prompt;
  QString title;
  int buttons = 0;
};

struct FileCall {
  bool save = false;
  forms::FileRequest request;
};

class ScriptedDialogs final : public forms::DialogService {
 public:
  ScriptedDialogs();
  ~ScriptedDialogs() override;
  ScriptedDialogs(const ScriptedDialogs&) = delete;
  ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

  // ---- Answers, used in order --------------------------------------------
  /// The next message box returns `result` (a forms::MsgBoxResult).
  void answerMsgBox(int result);
  /// The next file open or save request returns `fileName`, or is
  /// cancelled when it is empty.
  void answerFile(std::optional<QString> fileName, int filterIndex = 1);
  /// The next colour request returns `color`, or is cancelled.
  void answerColor(std::optional<forms::ColorRef> color);
  /// The next printer request is accepted or cancelled.
  void answerPrinter(bool accept);
  /// Runs `answer` each time a form named `formName` is shown; an empty
  /// function removes it.
  void onShow(const QString& formName, std::function<void(forms::Form&)> answer);
  /// What openUrl reports (true by default).
  void setOpenUrlResult(bool ok) { openUrlResult_ = ok; }
  /// Whether the desktop has an application for `mimeType` (none has one
  /// until the test says so).
  void setApplicationFor(const QString& mimeType, bool installed);

  // ---- What was asked ------------------------------------------------------
  const std::vector<MsgBoxCall>& msgBoxes() const { return msgBoxes_; }
  const std::vector<FileCall>& fileRequests() const { return fileRequests_; }
  const std::vector<forms::ColorRef>& colorRequests() const { return colorRequests_; }
  int printerRequests() const { return printerRequests_; }
  const std::vector<QUrl>& openedUrls() const { return openedUrls_; }
  /// Names of the forms shown, in order.
  const std::vector<QString>& shownForms() const { return shownForms_; }

  // DialogService
  int msgBox(const QString& prompt, int buttons, const QString& title) override;
  std::optional<forms::FileChoice> openFile(const forms::FileRequest& request) override;
  std::optional<forms::FileChoice> saveFile(const forms::FileRequest& request) override;
  std::optional<forms::ColorRef> chooseColor(forms::ColorRef initial, const QString& title) override;
  bool choosePrinter(QPrinter& printer, const QString& title) override;
  bool openUrl(const QUrl& url) override;
  bool hasApplicationFor(const QString& mimeType) override;
  void formShown(forms::Form& form, bool modal) override;

 private:
  std::optional<forms::FileChoice> file(bool save, const forms::FileRequest& request);

  forms::DialogService* previous_;
  std::deque<int> msgBoxAnswers_;
  std::deque<forms::FileChoice> fileAnswers_;
  std::deque<std::optional<forms::ColorRef>> colorAnswers_;
  std::deque<bool> printerAnswers_;
  std::map<QString, std::function<void(forms::Form&)>> showAnswers_;
  bool openUrlResult_ = true;
  std::set<QString> applications_;

  std::vector<MsgBoxCall> msgBoxes_;
  std::vector<FileCall> fileRequests_;
  std::vector<forms::ColorRef> colorRequests_;
  int printerRequests_ = 0;
  std::vector<QUrl> openedUrls_;
  std::vector<QString> shownForms_;
};

}  // namespace o7090::test
