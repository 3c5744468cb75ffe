#include "CReceiverApp.h"

int main(int argc, char** argv)
{
    CReceiverApp app(argc, argv);
    app.InitInstance();
    return 0;
}
