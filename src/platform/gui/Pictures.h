#pragma once

#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QStringList>

#include <span>

namespace platform {

// The named pictures of the application: image files under resources/pictures, opened on first
// use and kept for the rest of the run, one shared copy for every user.
//
// A picture is asked for by its name ("ButtSlvL", "OrvaneKnob92rb") or by the resource file name
// the drawing code knows it by ("LED_Ch0.bmp", "Orvane Knob 92 rb.png"). Whatever the extension
// asked for, the file read is "<resources>/pictures/<base name>.png": the build draws every
// picture as PNG.
class Pictures final
{
public:
    // What the build promises: the file's base name and its size in pixels.
    struct Entry
    {
        const char *name; // the accessor name the drawing code uses
        const char *file; // base name of the file under resources/pictures
        int width;
        int height;
    };

    // The picture, or a null pixmap when the file is missing or unreadable (reported once on
    // the debug output). Painting code draws nothing for a null picture instead of failing
    // inside a paint event.
    static const QPixmap &get(const QString &name);
    // The same picture, but a missing one throws FileError (for code that must not go on
    // without it, such as the panel background composition).
    static const QPixmap &require(const QString &name);
    // Its size, read from the file's header without decoding the picture; a missing or
    // unreadable file throws FileError as require does.
    static QSize requireSize(const QString &name);
    // The picture as an image (for pixel work); null when missing.
    static QImage image(const QString &name);

    // Starts decoding these pictures, in this order, on a side thread, so that their decoding
    // overlaps what the main thread does until it first draws them; get() and require() then
    // take each one when it is done (and wait for it if it is not). Pictures loaded already
    // are skipped; a missing file gives a null picture as usual.
    static void decodeAhead(const QStringList &names);

    // The full path of the file a name maps to.
    static QString fileFor(const QString &name);

    // Every picture the application ships, with its promised size.
    static std::span<const Entry> catalogue();
    // Names asked for so far (as given, canonicalised to the file base), for tests that check
    // every picture the code uses exists.
    static QStringList requestedFiles();
    // Drops every loaded picture and the record of requests; tests use it after pointing the
    // resources folder elsewhere.
    static void clear();

    // A lightened (positive amount) or darkened (negative) copy of the same size: every
    // colour channel moves by the amount, clamped to 0..255; alpha is kept.
    static QImage changeBrightness(const QImage &picture, double amount);
};

} // namespace platform
