// Draws every named picture of the application and writes it as "<name>.png" into the folder
// given as the only argument.
#include "ControlArt.h"
#include "OtherArt.h"
#include "PanelArt.h"

#include "platform/core/RuntimeFolder.h"

#include <QDir>
#include <QGuiApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    // Before the application object, which looks for the session's runtime folder: the build
    // runs outside one as a rule.
    const platform::RuntimeFolder runtime;
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    if (argc != 2) {
        err << "usage: orvane_artwork <output folder>\n";
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        err << "cannot create " << folder << "\n";
        return 1;
    }
    ArtKit::PictureList pictures;
    ControlArt::draw(pictures);
    PanelArt::draw(pictures);
    OtherArt::draw(pictures);
    for (const ArtKit::Picture &picture : pictures) {
        const QString path = QDir(folder).filePath(picture.file + ".png");
        if (!picture.image.save(path, "PNG")) {
            err << "cannot write " << path << "\n";
            return 1;
        }
    }
    return 0;
}
