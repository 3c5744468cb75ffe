/*
 * Constructs the application under the startup message guard, then calls InitInstance without it.
 */
#include "CReceiverApp.h"
#include "StartupMessages.h"

#include <optional>

int main(int argc, char** argv)
{
    std::optional<CReceiverApp> app;
    {
        const StartupMessages startup;
        app.emplace(argc, argv);
    }
    app->InitInstance();
    return 0;
}
