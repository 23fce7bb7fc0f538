#include "app/lumoraapplication.h"

int main(int argc, char *argv[])
{
    LumoraApplication app(argc, argv);
    return app.run();
}
