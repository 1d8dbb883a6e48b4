/*
 * Shows the message box and the file, colour and printer dialogs, opens URLs and looks up MIME
 * handlers behind one replaceable service. Callers reach it through dialogs(), which returns the
 * service installed with setDialogs or else a Qt implementation built on first use. A file request
 * has its filter text converted by qtNameFilters before the dialog runs, and its 1-based filter
 * index is translated on the way in and out. The printer is one shared object, created on first
 * use.
 */
#include "forms/dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStandardPaths>

#include <memory>

namespace forms {
namespace {

// The low three bits choose the set, so icon and default-button bits may be added freely: 292 is 4
// + 32 + 256, and 292 & 7 gives 4, Yes and No. The unused values 6 and 7 fall back to OK alone.
// The order of each list matters, because msgBox picks the default button by its position.
QList<QMessageBox::StandardButton> buttonsOf(int style) {
  switch (style & 7) {
    case vbOKCancel: return {QMessageBox::Ok, QMessageBox::Cancel};
    case vbAbortRetryIgnore: return {QMessageBox::Abort, QMessageBox::Retry, QMessageBox::Ignore};
    case vbYesNoCancel: return {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel};
    case vbYesNo: return {QMessageBox::Yes, QMessageBox::No};
    case vbRetryCancel: return {QMessageBox::Retry, QMessageBox::Cancel};
    default: return {QMessageBox::Ok};
  }
}

int resultOf(QMessageBox::StandardButton b) {
  switch (b) {
    case QMessageBox::Ok: return vbOK;
    case QMessageBox::Cancel: return vbCancel;
    case QMessageBox::Abort: return vbAbort;
    case QMessageBox::Retry: return vbRetry;
    case QMessageBox::Ignore: return vbIgnore;
    case QMessageBox::Yes: return vbYes;
    case QMessageBox::No: return vbNo;
    default: return vbCancel;
  }
}

// The masked value is compared as a whole and not bit by bit, because vbExclamation (48) has the
// bits of both vbCritical (16) and vbQuestion (32).
QMessageBox::Icon iconOf(int style) {
  switch (style & 0x70) {
    case vbCritical: return QMessageBox::Critical;
    case vbQuestion: return QMessageBox::Question;
    case vbExclamation: return QMessageBox::Warning;
    case vbInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

QString titleOr(const QString& title) {
  return title.isEmpty() ? QCoreApplication::applicationName() : title;
}

std::optional<FileChoice> runFileDialog(const FileRequest& r, bool save) {
  QFileDialog dialog(QApplication::activeWindow(), r.title, r.initDir);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // A save may name a file that does not exist yet, so only an open request with
  // cdlOFNFileMustExist is limited to existing files.
  dialog.setFileMode(save || !(r.flags & cdlOFNFileMustExist) ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  // Qt asks before overwriting unless told otherwise, so a missing flag has to switch the question
  // off.
  if (save && !(r.flags & cdlOFNOverwritePrompt)) dialog.setOption(QFileDialog::DontConfirmOverwrite);
  const QStringList filters = qtNameFilters(r.filter);
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    // The index is clamped to the entries that exist before it becomes 0-based: with two filters,
    // 0 selects the first and 5 the second.
    dialog.selectNameFilter(filters.value(qBound(1, r.filterIndex, int(filters.size())) - 1));
  }
  if (!r.fileName.isEmpty()) dialog.selectFile(r.fileName);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  // The position found is turned back into a 1-based index. Without a matching filter indexOf
  // gives -1, so the caller gets 0.
  return FileChoice{dialog.selectedFiles().first(), int(filters.indexOf(dialog.selectedNameFilter())) + 1};
}

class QtDialogs final : public DialogService {
 public:
  int msgBox(const QString& prompt, int style, const QString& title) override {
    QMessageBox box(iconOf(style), titleOr(title), prompt, QMessageBox::NoButton, QApplication::activeWindow());
    const auto buttons = buttonsOf(style);
    for (auto b : buttons) box.addButton(b);
    // Bits 8 and 9 hold the 0-based default button: 256 gives 1 and 512 gives 2. The clamp covers
    // sets that are too short, so vbYesNo with vbDefaultButton3 ends on position 1, No.
    const int def = qBound(0, (style >> 8) & 3, int(buttons.size()) - 1);
    box.setDefaultButton(buttons[def]);
    if (buttons.contains(QMessageBox::Cancel)) box.setEscapeButton(QMessageBox::Cancel);
    box.exec();
    // When no button was clicked, standardButton gives NoButton, which resultOf turns into
    // vbCancel.
    return resultOf(box.standardButton(box.clickedButton()));
  }
  std::optional<FileChoice> openFile(const FileRequest& r) override { return runFileDialog(r, false); }
  std::optional<FileChoice> saveFile(const FileRequest& r) override { return runFileDialog(r, true); }
  std::optional<ColorRef> chooseColor(ColorRef initial, const QString& title) override {
    const QColor c = QColorDialog::getColor(toQColor(initial), QApplication::activeWindow(), titleOr(title));
    // Qt reports a cancelled colour dialog as an invalid colour.
    if (!c.isValid()) return std::nullopt;
    return fromQColor(c);
  }
  bool choosePrinter(QPrinter& p, const QString& title) override {
    // The dialog works on the caller's printer itself, so accepted settings are already in `p` on
    // return.
    QPrintDialog dialog(&p, QApplication::activeWindow());
    if (!title.isEmpty()) dialog.setWindowTitle(title);
    return dialog.exec() == QDialog::Accepted;
  }
  bool openUrl(const QUrl& url) override { return QDesktopServices::openUrl(url); }
  bool hasApplicationFor(const QString& mimeType) override { return desktopEntryHandles(mimeType); }
  void formShown(Form&, bool) override {}
};

QtDialogs& qtDialogs() {
  static QtDialogs instance;
  return instance;
}

// Not owned: whoever installs a service must keep it alive until it is replaced. Null selects the
// Qt default.
DialogService* current = nullptr;

}  // namespace

DialogService& dialogs() { return current ? *current : qtDialogs(); }

DialogService* setDialogs(DialogService* service) {
  DialogService* previous = current;
  current = service;
  return previous;
}

int MsgBox(const QString& prompt, int buttons, const QString& title) {
  return dialogs().msgBox(prompt, buttons, title);
}

QPrinter& printer() {
  // Never destroyed: the printer may outlive the application object.
  static QPrinter* instance = new QPrinter(QPrinter::HighResolution);
  return *instance;
}

namespace {

// The MimeType list of a desktop entry; empty for a hidden one.
QStringList mimeTypesOf(const QString& path) {
  QFile file(path);
  // An entry that cannot be read yields no types and so counts as handling nothing.
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
  QStringList types;
  bool inEntry = false;
  while (!file.atEnd()) {
    const QString line = QString::fromUtf8(file.readLine()).trimmed();
    if (line.startsWith(QLatin1Char('['))) {
      if (inEntry) break;  // the entry's group has ended; the actions after it do not count
      inEntry = line == QLatin1String("[Desktop Entry]");
      continue;
    }
    if (!inEntry) continue;
    const auto eq = line.indexOf(QLatin1Char('='));
    if (eq < 0) continue;
    const QString key = line.left(eq).trimmed();
    const QString value = line.mid(eq + 1).trimmed();
    // A hidden entry returns at once, so it yields nothing even if its MimeType line came first.
    if (key == QLatin1String("Hidden") && value == QLatin1String("true")) return {};
    // The list normally ends with a separator: "text/plain;text/csv;" gives two types, the empty
    // tail being skipped.
    if (key == QLatin1String("MimeType")) types = value.split(QLatin1Char(';'), Qt::SkipEmptyParts);
  }
  return types;
}

}  // namespace

// Reads the entries from disk on each call and stops at the first match. The type must match
// exactly, including letter case.
bool desktopEntryHandles(const QString& mimeType) {
  for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)) {
    QDirIterator entries(folder, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
    while (entries.hasNext()) {
      if (mimeTypesOf(entries.next()).contains(mimeType)) return true;
    }
  }
  return false;
}

QStringList qtNameFilters(const QString& filter) {
  QStringList result;
  const QStringList parts = filter.split(QLatin1Char('|'));
  // Parts are taken in pairs of description and patterns; a last description without patterns is
  // dropped. An empty filter splits into one part and gives an empty list, in which case
  // runFileDialog sets no filters.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns;
    for (const QString& p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
      for (const QString& v : {p.trimmed(), p.trimmed().toLower(), p.trimmed().toUpper()}) {
        if (!patterns.contains(v)) patterns << v;
      }
    }
    // Qt takes the patterns from the last parentheses of an entry, so the
    // description's own "(*.txt)" is replaced by the real patterns.
    QString description = parts[i].trimmed();
    const auto open = description.lastIndexOf(QLatin1Char('('));
    // A description that starts with its only parenthesis is kept, since cutting there would leave
    // no text.
    if (open > 0 && description.endsWith(QLatin1Char(')'))) description = description.left(open).trimmed();
    // "Text (*.txt)|*.txt" becomes "Text (*.txt *.TXT)". Both texts go into one arg call, so a
    // "%2" inside the description is not taken for a placeholder.
    result << QStringLiteral("%1 (%2)").arg(description, patterns.join(QLatin1Char(' ')));
  }
  return result;
}

}  // namespace forms
