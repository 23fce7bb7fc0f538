#include "app/cquillmoorapp.h"
#include "core/appinfo.h"
#include "core/singleinstanceguard.h"

namespace {
// Taken during static initialisation, before the application object is
// built, and held until the process ends.
// One copy per user session: per user and display, so one user's copy never
// locks out another user's (or the same user's on another display).
const SingleInstanceGuard g_instanceGuard(PerSessionName(AppInfo::kInstanceGuardName));
} // namespace

int main(int argc, char *argv[])
{
    CquillmoorApp app(argc, argv);
    // tessmark-lumora [FILE]; Qt has taken its own options out already.
    const QString startFile = QCoreApplication::arguments().value(1);
    return app.InitInstance(g_instanceGuard.AnotherInstanceRunning(), startFile) ? app.exec() : 0;
}
