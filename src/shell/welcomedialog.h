#pragma once
// The first start: when there is no chapter file yet (or the chapter has no
// name), a welcome offers a new empty chapter, an existing chapter file, the
// carry-over of an older database or Access file, or the sample chapter to
// look around in. Nothing is made until a choice is confirmed.

#include <QDialog>
#include <functional>

namespace qf {
class TDataModuleQF;
}

namespace qf::gui {

class WelcomeDialog : public QDialog {
    Q_OBJECT
public:
    enum Choice { Cancelled, NewChapter, OpenChapter, CarryOver, SampleChapter };

    explicit WelcomeDialog(TDataModuleQF& dm, QWidget* parent = nullptr);

    Choice choice() const { return m_choice; }

private:
    void choose(Choice c);
    Choice m_choice = Cancelled;
};

// What the first start's choice gives: the chapter file to open (empty
// when nothing was chosen or made). suggestedFile is where a new chapter's
// file is offered to go.
struct WelcomeHooks {
    // Asks for an existing file (title, filter); empty when cancelled.
    std::function<QString(QWidget*, const QString& title, const QString& filter)> chooseFile;
    // Runs a dialog modally (replaceable so tests can answer it).
    std::function<int(QDialog&)> runDialog;
};
WelcomeHooks defaultWelcomeHooks();

// Shows the welcome and carries out the choice. Returns the chapter file to
// open, or empty when the user cancelled (no file is left behind then).
QString runWelcome(TDataModuleQF& dm, const QString& suggestedFile, const WelcomeHooks& hooks,
                   QWidget* parent = nullptr);

// Where the sample chapter is kept: beside the usual chapter file.
QString sampleChapterPath();

// Builds the sample chapter into path (which must not exist) with a progress
// window; the file appears only when complete. False with the reason shown
// when it could not be made.
bool makeSampleChapter(TDataModuleQF& dm, const QString& path, QWidget* parent = nullptr);

} // namespace qf::gui
