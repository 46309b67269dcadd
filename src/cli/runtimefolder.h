#pragma once
// The per-user runtime folder that Qt's platform start looks in. A session
// without one (a cron job, ssh, a container) is given a private folder of
// our own, so that starting the off-screen platform stays quiet.

namespace qf::cli {

// When XDG_RUNTIME_DIR is unset or empty, creates (or reuses) a folder
// only this user can enter in the temporary folder and points
// XDG_RUNTIME_DIR at it. False when none could be made; the variable is
// then left as it was.
bool provideRuntimeFolder();

} // namespace qf::cli
