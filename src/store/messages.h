#pragma once
// How record rules and maintenance actions talk to the user. The window shows
// message boxes, the command line prints to stderr, tests record. Nothing in
// the core shows a message box itself.

#include <QString>
#include <QStringList>

namespace qf {

enum class ConfirmButtons { YesNo, OkCancel };
// The icon of a question: the plain question mark, or the error icon for a
// question whose Yes takes more with it than the row itself.
enum class ConfirmIcon { Question, Error };

class Messages {
public:
    virtual ~Messages() = default;
    virtual void error(const QString& text) = 0;
    virtual void information(const QString& text) = 0;
    // True only when the user answers Yes (or OK).
    virtual bool confirm(const QString& text, ConfirmButtons buttons = ConfirmButtons::YesNo) = 0;
    // The same question under the given icon. Where no icon can be shown
    // (the command line, headless passes) it is the plain question.
    virtual bool confirm(const QString& text, ConfirmButtons buttons, ConfirmIcon icon) {
        (void)icon;
        return confirm(text, buttons);
    }
};

// Says nothing and answers every confirmation with a fixed answer. Used where
// no one is there to ask (headless passes) and as a default.
class SilentMessages : public Messages {
public:
    explicit SilentMessages(bool answer = true) : m_answer(answer) {}
    void error(const QString&) override {}
    void information(const QString&) override {}
    bool confirm(const QString&, ConfirmButtons) override { return m_answer; }
    bool confirm(const QString&, ConfirmButtons, ConfirmIcon) override { return m_answer; }

private:
    bool m_answer;
};

// Keeps every message; confirmations are answered from a queue (default Yes).
class RecordingMessages : public Messages {
public:
    QStringList errors, informations, confirmations;
    // The buttons and icon of each confirmation, in the same order.
    QList<ConfirmButtons> confirmButtons;
    QList<ConfirmIcon> confirmIcons;
    QList<bool> answers; // consumed front first; empty -> defaultAnswer
    bool defaultAnswer = true;

    void error(const QString& t) override { errors << t; }
    void information(const QString& t) override { informations << t; }
    bool confirm(const QString& t, ConfirmButtons b) override {
        return confirm(t, b, ConfirmIcon::Question);
    }
    bool confirm(const QString& t, ConfirmButtons b, ConfirmIcon icon) override {
        confirmations << t;
        confirmButtons << b;
        confirmIcons << icon;
        return answers.isEmpty() ? defaultAnswer : answers.takeFirst();
    }
    void clear() {
        errors.clear();
        informations.clear();
        confirmations.clear();
        confirmButtons.clear();
        confirmIcons.clear();
    }
    QString last() const {
        return !errors.isEmpty()         ? errors.last()
               : !informations.isEmpty() ? informations.last()
                                         : QString();
    }
};

// Thrown by a hook that refuses a write after it has said why; the table
// object catches it and abandons the write silently.
struct Abort {};

} // namespace qf
