#pragma once

#include <QColor>
#include <QRect>
#include <QString>

#include <string>
#include <vector>

class QAbstractScrollArea;
class QImage;
class QWidget;

// What a person looking at a window would notice, as faults a test can list: a caption cut off
// by its rectangle, a part of the window lying outside it, a region left without its drawing.
namespace WindowLook {

// Every caption and label shown in the window (the part its parents leave in sight), and why it
// does not fit its rectangle in the widget's own font.
std::vector<std::string> textsThatDoNotFit(QWidget &window);

// Every shown section of the window (its children, and those of a child that fills it, such as
// a main window's central widget) that the window's edge cuts off: partly inside, partly
// outside.
std::vector<std::string> sectionsOutside(QWidget &window);

// Both of the above: empty when the window shows every section and every text whole.
std::vector<std::string> faultsOf(QWidget &window);
// A test failure for each of them, named after the picture.
void expectWhole(QWidget &window, const std::string &picture);

// How many pixels of the region have the colour, each channel within the tolerance.
int pixelsOfColour(const QImage &picture, QRect region, QColor colour, int tolerance = 0);

// Whether the list, as it draws itself now, shows that it holds the keyboard focus: a frame of
// its highlight colour round its rows, just inside the area they are drawn in.
bool showsFocusFrame(QAbstractScrollArea &list);

// The QT_QPA_PLATFORM value of an offscreen platform whose one screen has this size and device
// pixel ratio, for a child process; its configuration file is written into the folder. Where
// frames are not known, the platform tells no window its frame, as an X11 display does before
// its window manager has framed a window that was just shown.
QString offscreenWithScreen(const QString &folder, int width, int height, int pixelRatio = 1,
                            bool framesKnown = true);

} // namespace WindowLook
