#pragma once
// Progress of a long job on one rewritten line of the terminal.

#include "cli/cli.h"

#include <QElapsedTimer>
#include <cstdio>
#include <unistd.h>

namespace qf::cli {

// Progress on one rewritten line of a terminal; nothing when stderr is a
// file or a pipe. At most a few updates a second reach the terminal.
class ProgressLine {
public:
    ProgressLine() : m_tty(isatty(fileno(stderr)) == 1) { m_clock.start(); }
    ~ProgressLine() { finish(); }
    bool active() const { return m_tty; }
    void show(const QString& text, bool force = false) {
        if (!m_tty || (!force && m_shown && m_clock.elapsed() < 100))
            return;
        m_clock.restart();
        m_shown = true;
        err() << '\r' << text << "\x1b[K" << Qt::flush;
    }
    void finish() {
        if (m_tty && m_shown)
            err() << '\r' << "\x1b[K" << Qt::flush;
        m_shown = false;
    }

private:
    bool m_tty;
    bool m_shown = false;
    QElapsedTimer m_clock;
};

} // namespace qf::cli
