#include "platform/gui/Pictures.h"

#include "platform/core/Errors.h"
#include "platform/core/Folders.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QSet>

#include <algorithm>
#include <array>
#include <atomic>
#include <future>
#include <map>
#include <thread>
#include <utility>
#include <vector>

namespace platform {

namespace {

// Sizes the drawing code relies on; tools/artwork draws every one of them at exactly this size.
constexpr std::array kCatalogue{
    // Owner-drawn buttons: a long left part and a 10-pixel right end per face height.
    Pictures::Entry{"ButtSlvL", "ButtSlvL", 400, 15},
    Pictures::Entry{"ButtSlvR", "ButtSlvR", 10, 15},
    Pictures::Entry{"ButtSlvL18", "ButtSlvL18", 400, 18},
    Pictures::Entry{"ButtSlvR18", "ButtSlvR18", 10, 18},
    Pictures::Entry{"msButtSlvL", "msButtSlvL", 400, 16},
    Pictures::Entry{"msButtSlvR", "msButtSlvR", 10, 16},
    Pictures::Entry{"msButtSlvL18", "msButtSlvL18", 400, 18},
    Pictures::Entry{"msButtSlvR18", "msButtSlvR18", 10, 18},
    // Scroll bars: 16-pixel ends, 42-pixel thumbs.
    Pictures::Entry{"Top_Ver", "Top_Ver", 16, 16},
    Pictures::Entry{"Bottom_Ver", "Bottom_Ver", 16, 16},
    Pictures::Entry{"Left_Hor", "Left_Hor", 16, 16},
    Pictures::Entry{"right_Hor", "right_Hor", 16, 16},
    Pictures::Entry{"Thumb_Ver", "Thumb_Ver", 16, 42},
    Pictures::Entry{"Thumb_Hor", "Thumb_Hor", 42, 16},
    // The sequencer editor's bars: 18 across, 60-pixel thumbs.
    Pictures::Entry{"SeqThumb_Ver", "SeqThumb_Ver", 18, 60},
    Pictures::Entry{"SeqThumb_Hor", "SeqThumb_Hor", 60, 18},
    Pictures::Entry{"ButtSver_T", "ButtSver_T", 16, 16},
    Pictures::Entry{"ButtSver_B", "ButtSver_B", 16, 16},
    Pictures::Entry{"ButtSver", "ButtSver", 16, 42},
    Pictures::Entry{"Scroll_Slv_HL", "Scroll_Slv_HL", 36, 18},
    Pictures::Entry{"Scroll_Slv_HR", "Scroll_Slv_HR", 36, 18},
    Pictures::Entry{"Scroll_Slv_VT", "Scroll_Slv_VT", 36, 18},
    Pictures::Entry{"Scroll_Slv_VB", "Scroll_Slv_VB", 36, 18},
    Pictures::Entry{"Scroll_Slv_H", "Scroll_Slv_H", 60, 18},
    Pictures::Entry{"Scroll_Slv_V", "Scroll_Slv_V", 18, 60},
    // Check boxes, arrows, list rows.
    Pictures::Entry{"LED_Ch0", "LED_Ch0", 18, 12},
    Pictures::Entry{"LED_Ch1", "LED_Ch1", 18, 12},
    Pictures::Entry{"Arrowleft", "Arrowleft", 28, 31},
    Pictures::Entry{"Arrowright", "Arrowright", 28, 31},
    Pictures::Entry{"KeLCD", "KeLCD", 240, 48},
    Pictures::Entry{"KeLCD_sm", "KeLCD_sm", 240, 48},
    Pictures::Entry{"Plistrow", "Plistrow", 208, 45},
    Pictures::Entry{"SendPh_up", "SendPh_up", 43, 15},
    Pictures::Entry{"lockBut", "lockBut", 24, 12},
    // Panel controls.
    Pictures::Entry{"Q6_Led_12_off", "Q6_Led_12_off", 12, 12},
    Pictures::Entry{"Q6_Led_12_on", "Q6_Led_12_on", 12, 12},
    Pictures::Entry{"Q6_LedSquare_off", "Q6_LedSquare_off", 32, 32},
    Pictures::Entry{"Q6_LedSquare_off_down", "Q6_LedSquare_off_down", 32, 32},
    Pictures::Entry{"Q6_LedSquare_on_down", "Q6_LedSquare_on_down", 32, 32},
    Pictures::Entry{"Q6_LedRect_off", "Q6_LedRect_off", 44, 28},
    Pictures::Entry{"Q6_LedRect_on", "Q6_LedRect_on", 44, 28},
    Pictures::Entry{"Q6_BlackSwitch_off", "Q6_BlackSwitch_off", 50, 64},
    Pictures::Entry{"Q6_BlackSwitch_on", "Q6_BlackSwitch_on", 50, 64},
    Pictures::Entry{"Q6_BlackSwitch_off_dn", "Q6_BlackSwitch_off_dn", 50, 64},
    Pictures::Entry{"Q6_BlackSwitch_on_Dn", "Q6_BlackSwitch_on_Dn", 50, 64},
    Pictures::Entry{"Q6_RedSwitch_off", "Q6_RedSwitch_off", 50, 64},
    Pictures::Entry{"Q6_RedSwitch_on", "Q6_RedSwitch_on", 50, 64},
    Pictures::Entry{"Q6_RedSwitch_off_dn", "Q6_RedSwitch_off_dn", 50, 64},
    Pictures::Entry{"Q6_RedSwitch_on_Dn", "Q6_RedSwitch_on_Dn", 50, 64},
    Pictures::Entry{"Q6_GraySwitch_off", "Q6_GraySwitch_off", 50, 64},
    Pictures::Entry{"Q6_GraySwitch_on", "Q6_GraySwitch_on", 50, 64},
    Pictures::Entry{"Q6_GraySwitch_off_Dn", "Q6_GraySwitch_off_Dn", 50, 64},
    Pictures::Entry{"Q6_GraySwitch_on_Dn", "Q6_GraySwitch_on_Dn", 50, 64},
    Pictures::Entry{"Q6_GraySwitch_Blank", "Q6_GraySwitch_Blank", 50, 64},
    Pictures::Entry{"Q6_GraySwitch_Blank_Dn", "Q6_GraySwitch_Blank_Dn", 50, 64},
    // 119 knob frames of 46 x 46: 0..58 in the first row, 59..118 in columns 1..60 of the second.
    Pictures::Entry{"OrvaneKnob92rb", "Orvane Knob 92 rb", 46 * 61, 92},
    // Stepped knob, one 46 x 46 cell every 92 pixels for the values 0..5.
    Pictures::Entry{"OrvaneKnob46blank", "Orvane Knob 46 blank", 92 * 5 + 46, 46},
    Pictures::Entry{"LabelBoxQ6", "LabelBoxQ6", 200, 24},
    Pictures::Entry{"BMP_read", "BMP_read", 62, 32},
    // Ten digits of 27 x 46 at a 47-pixel pitch.
    Pictures::Entry{"seven7", "seven 7", 27, 469},
    // Effect captions, cells of 80 x 12.
    Pictures::Entry{"FX_Labels", "FX_Labels", 160, 108},
    Pictures::Entry{"Orvane6LogoH60", "Orvane-6 Logo H60", 300, 60},
    Pictures::Entry{"GlobalKnobShade", "GlobalKnobShade", 83, 86},
    Pictures::Entry{"LabelBoxL", "LabelBoxL", 180, 16},
    Pictures::Entry{"LabelBoxR", "LabelBoxR", 14, 16},
    Pictures::Entry{"sw_G5_red", "sw_G5_red", 66, 38},
    // Panel sections: their sizes set the panel layout.
    Pictures::Entry{"section_1", "section_1", 120, 112},
    Pictures::Entry{"section_2", "section_2", 150, 362},
    Pictures::Entry{"section_3", "section_3", 390, 210},
    Pictures::Entry{"section_4", "section_4", 390, 146},
    Pictures::Entry{"section_5", "section_5", 320, 130},
    Pictures::Entry{"section_6", "section_6", 620, 362},
    Pictures::Entry{"section_7", "section_7", 1030, 130},
    Pictures::Entry{"section_8", "section_8", 774, 250},
    Pictures::Entry{"section_9", "section_9", 420, 106},
    Pictures::Entry{"section_10", "section_10", 240, 112},
    Pictures::Entry{"section_11", "section_11", 570, 112},
    Pictures::Entry{"section_12", "section_12", 340, 112},
    Pictures::Entry{"section_13", "section_13", 170, 112},
    Pictures::Entry{"section_14", "section_14", 530, 130},
    Pictures::Entry{"section_15", "section_15", 530, 106},
    // Backgrounds and displays of the other windows.
    Pictures::Entry{"ParGBack", "ParGBack", 960, 630},
    Pictures::Entry{"EnvelopBack", "EnvelopBack", 328, 88},
    Pictures::Entry{"LCD_read", "LCD_read", 108, 54},
    Pictures::Entry{"ovaLCD", "ovaLCD", 240, 62},
    Pictures::Entry{"m_wood_L", "m_wood_L", 22, 740},
    Pictures::Entry{"m_wood_R", "m_wood_R", 22, 740},
    Pictures::Entry{"SeqKeyImg", "SeqKeyImg", 27, 120},
    // The morph graph's 607 x 130 and, from its top left, the XY pad's 170 x 170.
    Pictures::Entry{"morphpic", "morphpic", 607, 170},
    Pictures::Entry{"SliderVBlue", "SliderVBlue", 28, 92},
    Pictures::Entry{"ThumbBlue", "ThumbBlue", 20, 20},
    // Piano keys: white keys 18 wide (transparent where black keys lie), black keys 11 x 62.
    Pictures::Entry{"key_Cu", "key_Cu", 18, 92},
    Pictures::Entry{"key_Cd", "key_Cd", 18, 92},
    Pictures::Entry{"key_Du", "key_Du", 18, 92},
    Pictures::Entry{"key_Dd", "key_Dd", 18, 92},
    Pictures::Entry{"key_Eu", "key_Eu", 18, 92},
    Pictures::Entry{"key_Ed", "key_Ed", 18, 92},
    Pictures::Entry{"key_Fu", "key_Fu", 18, 92},
    Pictures::Entry{"key_Fd", "key_Fd", 18, 92},
    Pictures::Entry{"key_Gu", "key_Gu", 18, 92},
    Pictures::Entry{"key_Gd", "key_Gd", 18, 92},
    Pictures::Entry{"key_Au", "key_Au", 18, 92},
    Pictures::Entry{"key_Ad", "key_Ad", 18, 92},
    Pictures::Entry{"key_Bu", "key_Bu", 18, 92},
    Pictures::Entry{"key_Bd", "key_Bd", 18, 92},
    Pictures::Entry{"key_Su", "key_Su", 11, 62},
    Pictures::Entry{"key_Sd", "key_Sd", 11, 62},
    Pictures::Entry{"appSplash", "Orvane6_Splash_Screen", 860, 372},
    Pictures::Entry{"appSplash_mask", "Orvane6_Splash_Screen_mask", 860, 372},
    Pictures::Entry{"MousePointer_Cross", "MousePointer_Cross", 32, 32},
};

struct Cache
{
    QHash<QString, QPixmap> pictures; // by file base name
    QSet<QString> reported;
    QStringList requested;
    // Pictures being decoded on the side thread, by file base name, and that thread; set, the
    // flag makes it stop before its next picture.
    std::map<QString, std::future<QImage>> ahead;
    std::thread decoder;
    std::atomic<bool> stopDecoding = false;

    ~Cache() { finishDecoding(true); }

    // Waits for the thread, which leaves the pictures it has not begun when told to stop (their
    // entries in ahead must then go).
    void finishDecoding(bool stop = false)
    {
        if (!decoder.joinable())
            return;
        stopDecoding = stop;
        decoder.join();
        stopDecoding = false;
    }
};

Cache &cache()
{
    static Cache instance;
    return instance;
}

// Accessor name or file name to the file's base name.
QString baseFor(const QString &name)
{
    QString base = name;
    for (const char *extension : {".png", ".bmp", ".jpg"}) {
        if (base.endsWith(QLatin1String(extension), Qt::CaseInsensitive)) {
            base.chop(4);
            break;
        }
    }
    for (const Pictures::Entry &entry : kCatalogue) {
        if (base == QLatin1String(entry.name))
            return QString::fromLatin1(entry.file);
    }
    return base;
}

const QPixmap &load(const QString &name)
{
    Cache &c = cache();
    const QString base = baseFor(name);
    auto found = c.pictures.find(base);
    if (found != c.pictures.end())
        return *found;
    if (!c.requested.contains(base))
        c.requested.append(base);
    // Read as an image and moved into the pixmap: the pixmap takes the decoded pixels over
    // instead of copying them, which halves what a picture costs the start-up. A picture
    // decoded ahead is taken from the side thread, once it is done.
    QImage image;
    if (auto ahead = c.ahead.find(base); ahead != c.ahead.end()) {
        image = ahead->second.get();
        c.ahead.erase(ahead);
    } else {
        image = QImageReader(Pictures::fileFor(base)).read();
    }
    QPixmap picture = image.isNull() ? QPixmap() : QPixmap::fromImage(std::move(image));
    if (picture.isNull()) {
        if (!c.reported.contains(base)) {
            c.reported.insert(base);
            qWarning().noquote() << "Picture not found:" << Pictures::fileFor(base);
        }
        // Not cached, so a picture that appears later (tests, a late copy) is found then.
        static const QPixmap none;
        return none;
    }
    return *c.pictures.insert(base, picture);
}

} // namespace

const QPixmap &Pictures::get(const QString &name)
{
    return load(name);
}

const QPixmap &Pictures::require(const QString &name)
{
    const QPixmap &picture = load(name);
    if (picture.isNull())
        throw FileError("The picture \"" + name.toStdString() + "\" could not be loaded.");
    return picture;
}

QSize Pictures::requireSize(const QString &name)
{
    Cache &c = cache();
    const QString base = baseFor(name);
    if (auto found = c.pictures.find(base); found != c.pictures.end())
        return found->size();
    if (!c.requested.contains(base))
        c.requested.append(base);
    // The file's header alone: the pixels are decoded when the picture is first drawn.
    const QSize size = QImageReader(Pictures::fileFor(base)).size();
    if (!size.isValid())
        throw FileError("The picture \"" + name.toStdString() + "\" could not be loaded.");
    return size;
}

QImage Pictures::image(const QString &name)
{
    return load(name).toImage();
}

QString Pictures::fileFor(const QString &name)
{
    const std::filesystem::path folder = resourcesFolder() / "pictures";
    return QString::fromStdString((folder / (baseFor(name) + ".png").toStdString()).string());
}

void Pictures::decodeAhead(const QStringList &names)
{
    Cache &c = cache();
    c.finishDecoding();
    std::vector<std::pair<QString, std::promise<QImage>>> work;
    for (const QString &name : names) {
        const QString base = baseFor(name);
        if (c.pictures.contains(base) || c.ahead.count(base) != 0)
            continue;
        std::promise<QImage> decoded;
        c.ahead.emplace(base, decoded.get_future());
        work.emplace_back(Pictures::fileFor(base), std::move(decoded));
    }
    if (work.empty())
        return;
    // Ended with the application, while what it uses of Qt is still there.
    static const bool endsWithTheApplication = [] {
        qAddPostRoutine([] {
            cache().finishDecoding(true);
            cache().ahead.clear();
        });
        return true;
    }();
    (void)endsWithTheApplication;
    c.decoder = std::thread([work = std::move(work), &stop = c.stopDecoding]() mutable {
        for (auto &[file, decoded] : work) {
            if (stop)
                return;
            decoded.set_value(QImageReader(file).read());
        }
    });
}

std::span<const Pictures::Entry> Pictures::catalogue()
{
    return kCatalogue;
}

QStringList Pictures::requestedFiles()
{
    return cache().requested;
}

void Pictures::clear()
{
    cache().finishDecoding(true);
    cache().ahead.clear();
    cache().pictures.clear();
    cache().reported.clear();
    cache().requested.clear();
}

QImage Pictures::changeBrightness(const QImage &picture, double amount)
{
    QImage result = picture.convertToFormat(QImage::Format_ARGB32);
    const int delta = static_cast<int>(amount);
    for (int y = 0; y < result.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            const QRgb pixel = line[x];
            line[x] = qRgba(std::clamp(qRed(pixel) + delta, 0, 255),
                            std::clamp(qGreen(pixel) + delta, 0, 255),
                            std::clamp(qBlue(pixel) + delta, 0, 255), qAlpha(pixel));
        }
    }
    return result;
}

} // namespace platform
