#include "app/orvex3_app.h"

int main(int argc, char** argv) {
    COrvex3App theApp(argc, argv);
    theApp.InitInstance();
    return 0;
}
