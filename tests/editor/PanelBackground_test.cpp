/*
 * Checks the composite background that Graph_Module builds from the section pictures, in its
 * horizontal and vertical layouts. The tests compare the shared rectangle arrays and the size and
 * pixels of Back_Grd with the pictures they derive from. They rely on the fixture having rebuilt
 * the horizontal layout before each test, because the arrays and the composite are globals that a
 * test may leave changed.
 */
#include "PanelFixture.h"

#include "platform/core/Errors.h"

namespace {

class PanelBackgroundTest : public PanelFixture
{
protected:
    static QSize pictureSize(int section)
    {
        return platform::Pictures::get(QStringLiteral("section_%1").arg(section)).size();
    }
};

TEST_F(PanelBackgroundTest, CompositeSizeFollowsThePicturesOfEachLayout)
{
    using namespace Group_Voice_Module;
    // The top frame writes its own rectangles; whatever an earlier test left there goes.
    GR_L[10] = 0;
    Graph_Module::set_Surface_H();
    EXPECT_EQ(GR_L[14], 1958.f);
    EXPECT_EQ(GR_T[14], 120.f);
    EXPECT_EQ(GR_T[11], GR_T[5] + 13);
    EXPECT_EQ(GR_W[7], static_cast<float>(pictureSize(7).width()));
    EXPECT_EQ(Graph_Module::Back_Grd.width(), 1958 + pictureSize(15).width() + 2);
    EXPECT_EQ(Graph_Module::Back_Grd.height(), static_cast<int>(GR_T[5] + GR_H[5] + 2));

    // set_Surface chooses the layout by this flag, so it has to change before the call.
    is_HOR = false;
    const auto before = Graph_Module::generation();
    Graph_Module::set_Surface();
    EXPECT_EQ(Graph_Module::generation(), before + 1);
    EXPECT_EQ(GR_L[8], 0.f);
    EXPECT_EQ(GR_L[14], 780.f);
    // The vertical layout makes section 7 ten pixels narrower than its picture.
    EXPECT_EQ(GR_W[7], static_cast<float>(pictureSize(7).width() - 10));
    EXPECT_EQ(Graph_Module::Back_Grd.width(), 780 + pictureSize(11).width() + 2);
    EXPECT_EQ(Graph_Module::Back_Grd.height(), static_cast<int>(GR_T[7] + GR_H[7] + 2));
    Graph_Module::Back_Grd.save(
        QStringLiteral(ORVANE_BINARY_DIR "/screenshots/background-vertical.png"));

    // The fill, the bars and the logo's place.
    const QImage &composite = Graph_Module::Back_Grd;
    // The mask drops the alpha byte, so only red, green and blue are compared.
    EXPECT_EQ(composite.pixel(static_cast<int>(GR_L[3]) - 3, 100) & 0xFFFFFF, 0xD1D1D1U);
    EXPECT_EQ(composite.pixel(composite.width() - 1, 0) & 0xFFFFFF, 0x232323U);
    EXPECT_EQ(Graph_Module::back_edit_color(), QColor(0x20, 0x21, 0x24));
    // The top-frame rectangles are not the layouts' business.
    EXPECT_EQ(GR_L[10], 0.f);
}

TEST_F(PanelBackgroundTest, ASectionPaintsItsOwnPartOfTheComposite)
{
    using namespace Group_Voice_Module;
    auto amplifier = makeSection(9);
    QImage shot = amplifier->grab().toImage();
    const QImage expected =
        Graph_Module::Back_Grd.copy(static_cast<int>(GR_L[9]), static_cast<int>(GR_T[9]), 5, 5);
    // QImage equality also compares the pixel format, hence the conversion.
    EXPECT_EQ(shot.copy(0, 0, 5, 5).convertToFormat(expected.format()), expected);
}

TEST_F(PanelBackgroundTest, MissingSectionPictureKeepsThePreviousComposite)
{
    const QImage before = Graph_Module::Back_Grd;
    // The temporary folder holds no section pictures, and the cache must go too, or the pictures
    // already loaded would still be found.
    platform::setResourcesFolder(m_folder.path().toStdString());
    platform::Pictures::clear();
    EXPECT_THROW(Graph_Module::set_Surface_H(), platform::FileError);
    EXPECT_EQ(Graph_Module::Back_Grd, before);
    // Folder and cache are global, so later tests need the real pictures back.
    platform::setResourcesFolder({});
    platform::Pictures::clear();
}

} // namespace
