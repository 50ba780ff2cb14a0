#include "support/WindowLook.h"

#include "controls/FocusFrame.h"
#include "controls/SimpleLabel.h"
#include "controls/UlKBut.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

// Why a text does not fit the rectangle it is drawn in, or "" when it does.
std::string textMisfit(const QWidget &widget, const QString &whole, const QFont &font, QRect room,
                       bool wraps)
{
    // Blank lines at the end draw nothing: a text is cut only where something it shows is.
    QString text = whole;
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    if (text.trimmed().isEmpty())
        return {};
    const QFontMetrics metrics(font);
    const QRect needed =
        wraps ? metrics.boundingRect(QRect(0, 0, room.width(), 100000), Qt::TextWordWrap, text)
              : metrics.boundingRect(QRect(0, 0, 100000, 100000), 0, text);
    const int height =
        wraps || text.contains('\n') ? needed.height() : metrics.ascent() + metrics.descent();
    if (needed.width() <= room.width() && height <= room.height() + 1)
        return {};
    std::ostringstream out;
    out << widget.metaObject()->className() << " \"" << text.toStdString() << "\" needs "
        << needed.width() << "x" << height << " in " << room.width() << "x" << room.height();
    return out.str();
}

} // namespace

namespace WindowLook {

std::vector<std::string> textsThatDoNotFit(QWidget &window)
{
    std::vector<std::string> faults;
    const auto note = [&](const std::string &fault) {
        if (!fault.empty())
            faults.push_back(fault);
    };
    for (QWidget *child : window.findChildren<QWidget *>()) {
        // A child window (a dialog over this one) is a picture of its own.
        if (!child->isVisibleTo(&window) || child->width() <= 0 || child->window() != &window)
            continue;
        // The part of the widget its parents leave in sight; a widget out of sight is not seen.
        QRect seen = child->rect();
        QPoint origin; // the child's top left corner in the coordinates of w's parent
        for (const QWidget *w = child; w != &window; w = w->parentWidget()) {
            origin += w->pos();
            seen = seen.intersected(w->parentWidget()->rect().translated(-origin));
        }
        if (seen.isEmpty())
            continue;
        if (auto *label = qobject_cast<QLabel *>(child); label && label->pixmap().isNull()) {
            if (label->textFormat() == Qt::RichText || Qt::mightBeRichText(label->text()))
                continue;
            const int inset = 2 * label->margin() + std::max(label->indent(), 0);
            note(textMisfit(*label, label->text(), label->font(),
                            label->contentsRect().intersected(seen).adjusted(0, 0, -inset, 0),
                            label->wordWrap()));
        } else if (auto *button = qobject_cast<QPushButton *>(child)) {
            note(textMisfit(*button, button->text().remove('&'), button->font(),
                            button->rect().adjusted(2, 0, -2, 0), false));
        } else if (qobject_cast<QCheckBox *>(child) || qobject_cast<QRadioButton *>(child)) {
            auto *box = static_cast<QAbstractButton *>(child);
            if (!box->text().isEmpty() && box->sizeHint().width() > box->width())
                faults.push_back("check box \"" + box->text().toStdString() + "\" needs " +
                                 std::to_string(box->sizeHint().width()) + " in " +
                                 std::to_string(box->width()));
        } else if (auto *face = qobject_cast<UlKBut *>(child);
                   face && (face->Style == 201 || face->Style == 202)) {
            // A picture-face button: its caption between the face's ends.
            note(textMisfit(*face, face->Caption, face->captionFont(),
                            face->rect().adjusted(4, 0, -4, 0), false));
        } else if (auto *simple = qobject_cast<SimpleLabel *>(child)) {
            note(textMisfit(*simple, simple->xCaption, simple->textFont(),
                            simple->rect().adjusted(simple->Transp ? 2 : 0, 0, 0, 0), false));
        }
    }
    return faults;
}

std::vector<std::string> sectionsOutside(QWidget &window)
{
    // The sections are the window's children, and the children of a main window's central
    // widget or of any child that fills the window's whole area (a view laid over all of it).
    QList<QWidget *> sections;
    QList<QWidget *> frames{&window};
    while (!frames.isEmpty()) {
        const QWidget *frame = frames.takeFirst();
        for (QWidget *child : frame->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            sections.push_back(child);
            const QRect at(child->mapTo(&window, QPoint()), child->size());
            const auto *main = qobject_cast<const QMainWindow *>(frame);
            if (child->isVisibleTo(&window) &&
                (at == window.rect() || (main && child == main->centralWidget())))
                frames.push_back(child);
        }
    }
    std::vector<std::string> faults;
    for (QWidget *section : sections) {
        // A label's box may run past the edge; whether its text is cut is the texts' check.
        if (!section->isVisibleTo(&window) || section->isWindow() || section->size().isEmpty() ||
            qobject_cast<QLabel *>(section))
            continue;
        // One wholly outside is out of sight on purpose (a control kept for its key); one
        // partly outside is cut off by the window's edge.
        const QRect at(section->mapTo(&window, QPoint()), section->size());
        if (window.rect().contains(at) || !window.rect().intersects(at))
            continue;
        std::ostringstream out;
        out << section->metaObject()->className() << " \"" << section->objectName().toStdString()
            << "\" at " << at.x() << "," << at.y() << " " << at.width() << "x" << at.height()
            << " outside the window's " << window.width() << "x" << window.height();
        faults.push_back(out.str());
    }
    return faults;
}

std::vector<std::string> faultsOf(QWidget &window)
{
    std::vector<std::string> faults = sectionsOutside(window);
    const std::vector<std::string> texts = textsThatDoNotFit(window);
    faults.insert(faults.end(), texts.begin(), texts.end());
    return faults;
}

void expectWhole(QWidget &window, const std::string &picture)
{
    for (const std::string &fault : faultsOf(window))
        ADD_FAILURE() << picture << ": " << fault;
}

int pixelsOfColour(const QImage &picture, QRect region, QColor colour, int tolerance)
{
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    region = region.intersected(image.rect());
    int count = 0;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x) {
            const QColor seen = image.pixelColor(x, y);
            if (std::abs(seen.red() - colour.red()) <= tolerance &&
                std::abs(seen.green() - colour.green()) <= tolerance &&
                std::abs(seen.blue() - colour.blue()) <= tolerance)
                ++count;
        }
    return count;
}

bool showsFocusFrame(QAbstractScrollArea &list)
{
    const QImage picture = list.grab().toImage();
    const QWidget &rows = *list.viewport();
    const QRect area(rows.mapTo(&list, QPoint(0, 0)), rows.size());
    const QColor colour = list.palette().color(QPalette::Highlight);
    constexpr int w = FocusFrame::Width;
    const QRect sides[] = {QRect(area.left(), area.top(), area.width(), w),
                           QRect(area.left(), area.bottom() - w + 1, area.width(), w),
                           QRect(area.left(), area.top(), w, area.height()),
                           QRect(area.right() - w + 1, area.top(), w, area.height())};
    for (const QRect &side : sides)
        if (area.isEmpty() || pixelsOfColour(picture, side, colour) != side.width() * side.height())
            return false;
    return true;
}

QString offscreenWithScreen(const QString &folder, int width, int height, int pixelRatio,
                            bool framesKnown)
{
    const QString file = folder + "/screen.json";
    std::ofstream(file.toStdString())
        << R"({"windowFrameMargins":)" << (framesKnown ? "true" : "false")
        << R"(,"screens":[{"name":"Virtual","x":0,"y":0,"width":)" << width << R"(,"height":)"
        << height << R"(,"logicalDpi":96,"logicalBaseDpi":96,"dpr":)" << pixelRatio << "}]}";
    return "offscreen:configfile=" + file;
}

} // namespace WindowLook
