#include "app/cquillmoorapp.h"
#include "core/appinfo.h"
#include "core/singleinstanceguard.h"

namespace {
// Taken during static initialisation, before the application object is
// built, and held until the process ends.
const SingleInstanceGuard g_instanceGuard(AppInfo::kInstanceGuardName);
} // namespace

int main(int argc, char *argv[])
{
    CquillmoorApp app(argc, argv);
    return app.InitInstance(g_instanceGuard.AnotherInstanceRunning()) ? app.exec() : 0;
}
