// The bare window as a program of its own, for start-up and memory
// measurements against the real executable (bench/startup_bench.py).
#include "bare_window.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    bench::BareWindow window;
    window.show();
    return QApplication::exec();
}
