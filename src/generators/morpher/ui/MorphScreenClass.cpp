#include "generators/morpher/ui/MorphScreenClass.h"

#include "generators/GeneratParClass.h"
#include "model/Q_6_Control_Module.h"
#include "model/ULK_Program.h"
#include "model/UlKVirCont.h"
#include "platform/gui/Pictures.h"

#include <QPainter>

#include <array>
#include <vector>

MorphScreenClass::MorphScreenClass(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Morph_Screen"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setBounds(10, 10, GraphWidth, GraphHeight);
}

void MorphScreenClass::setBounds(int left, int top, int width, int height)
{
    setGeometry(left, top, width, height);
    PPP = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
    PPP.fill(Qt::black);
}

QColor MorphScreenClass::groupColour(std::int64_t group)
{
    static constexpr std::array<unsigned, 32> low = {
        0xFFFFFF, 0x11EEE9, 0xEDCE96, 0xFF8000, 0xFFFF00, 0x00FFFF, 0x00FF40, 0xFD93BB,
        0xFF8040, 0xC0C0C0, 0x20B7FF, 0xFFA54A, 0x35FF35, 0xFF9DCE, 0x9F9FFF, 0xC2BFF0,
        0xF0F000, 0xCCCCFF, 0xDDEEEA, 0xC0C0C0, 0xC0C0C0, 0x11EEE9, 0xEDCE96, 0xFF8000,
        0xFFFF00, 0x00FFFF, 0x00FF40, 0xFD93BB, 0xFF8040, 0xC0C0C0, 0x20B7FF, 0xFFA54A};
    if (group >= 0 && group < 32)
        return QColor::fromRgb(low[static_cast<std::size_t>(group)]);
    if (group >= 32 && group <= 127) {
        const int n = static_cast<int>(group);
        return QColor(2 * n, 2 * n, std::min(255, 256 - 2 * n));
    }
    return Qt::black;
}

std::int64_t MorphScreenClass::plotted(std::int64_t parameter, std::int64_t value)
{
    if (Q_6_Control_Module::ParV(parameter).Max < 128)
        return value;
    return static_cast<std::int64_t>(static_cast<double>(value) / 2.0);
}

void MorphScreenClass::drawGraph(const GeneratParClass &engine, std::int64_t step)
{
    if (!engine.MOM_G12 || !engine.DAD_G12 || step < 0 ||
        step >= static_cast<std::int64_t>(engine.Morphers.size()) ||
        !engine.Morphers[static_cast<std::size_t>(step)])
        return;
    const platform::ByteBuffer &a = engine.MOM_G12->Data;
    const platform::ByteBuffer &b = engine.DAD_G12->Data;
    const platform::ByteBuffer &s = engine.Morphers[static_cast<std::size_t>(step)]->Data;
    if (a.size() < ULK_Program::Size || b.size() < ULK_Program::Size ||
        s.size() < ULK_Program::Size)
        return;
    struct Box
    {
        QColor colour;
        std::int64_t a, b, s;
    };
    std::vector<Box> boxes;
    for (std::int64_t row = 0; row <= engine.GenPar_Count; ++row) {
        if (engine.isExcluded(row))
            continue;
        const std::int64_t p = engine.GenPar_Inx[static_cast<std::size_t>(row)];
        const auto at = static_cast<std::size_t>(p);
        boxes.push_back({groupColour(Q_6_Control_Module::ParV(p).Group), plotted(p, a[at]),
                         plotted(p, b[at]), plotted(p, s[at])});
    }
    if (boxes.size() < 2)
        return;
    // The spacing puts the last row at the right border; it is kept one box inside instead,
    // so every plotted row shows.
    const double spacer = static_cast<double>(PPP.width()) / static_cast<double>(boxes.size());
    QPainter g(&PPP);
    // The background picture covers the area; the fill only matters when it is missing.
    g.fillRect(PPP.rect(), Qt::black);
    g.drawPixmap(0, 0, platform::Pictures::get(QStringLiteral("morphpic")));
    for (std::size_t n = 0; n < boxes.size(); ++n) {
        g.setPen(boxes[n].colour);
        const double x = static_cast<double>(n) * spacer;
        for (const std::int64_t y : {boxes[n].a, boxes[n].b, boxes[n].s})
            g.drawRect(QRectF(x, static_cast<double>(y), spacer, 4.0));
    }
}

void MorphScreenClass::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    g.drawImage(0, 0, PPP);
}
