// Build-time tool: paints the window icon at one size into a PNG for the
// icon theme. Usage: render_icon SIZE FILE (SIZE in pixels, 1 to 1024; the
// file's folder is made if missing). Exits 0 on success, 1 when the file
// cannot be written, 2 on bad arguments.
#include "window/main/icons.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QString>

#include <cstdio>

namespace {

constexpr int kLargestSize = 1024;

}  // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList arguments = QGuiApplication::arguments();
    bool isNumber = false;
    const int size = arguments.size() == 3 ? arguments[1].toInt(&isNumber) : 0;
    if (!isNumber || size < 1 || size > kLargestSize) {
        std::fprintf(stderr, "usage: render_icon SIZE FILE (SIZE from 1 to %d)\n", kLargestSize);
        return 2;
    }
    const QString file = arguments[2];
    if (!QDir().mkpath(QFileInfo(file).absolutePath()) || !window::gearChecklistImage(size).save(file, "PNG")) {
        std::fprintf(stderr, "render_icon: cannot write %s\n", qPrintable(file));
        return 1;
    }
    return 0;
}
