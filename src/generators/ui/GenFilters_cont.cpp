#include "generators/ui/GenFilters_cont.h"

#include "generators/GeneratParClass.h"
#include "model/Q_6_Control_Module.h"
#include "platform/gui/Pictures.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int RowRole = Qt::UserRole;
constexpr int GroupRole = Qt::UserRole + 1;

QString groupCaption(std::int64_t group)
{
    if (group == Q_6_Control_Module::NameGroup)
        return QStringLiteral("PROGRAM NAME");
    return QString::fromStdString(Q_6_Control_Module::GrpName(group));
}

} // namespace

GenFilters_cont::GenFilters_cont(QWidget *parent)
    : QWidget(parent)
    , m_engine(std::make_unique<GeneratParClass>())
{
    // The engine draws the morph graph over this picture; it is asked for once.
    if (!GeneratParClass::morphBackgroundHook().isSet())
        GeneratParClass::morphBackgroundHook().set([] {
            const QImage image = platform::Pictures::image(QStringLiteral("morphpic.png"))
                                     .convertToFormat(QImage::Format_RGB32);
            MorphGraphPicture picture(image.width(), image.height());
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    picture.setPixel(x, y, image.pixel(x, y) & 0xFFFFFFu);
            return picture;
        });
    build();
}

GenFilters_cont::~GenFilters_cont() = default;

std::int64_t GenFilters_cont::lampOf(std::int64_t group)
{
    return group == Q_6_Control_Module::NameGroup ? 100 : group - 1;
}

void GenFilters_cont::build()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("PPGrid"));
    m_tree->setHeaderLabels({QStringLiteral("Exclude parameters")});
    m_tree->header()->setStretchLastSection(true);
    layout->addWidget(m_tree);
    auto *reset = new QPushButton(QStringLiteral("Reset"), this);
    reset->setObjectName(QStringLiteral("ResetBut"));
    layout->addWidget(reset);
    connect(reset, &QPushButton::clicked, this, &GenFilters_cont::Reset);

    m_filling = true;
    std::vector<std::int64_t> groups;
    for (std::int64_t group : m_engine->GenPar_Group)
        if (std::find(groups.begin(), groups.end(), group) == groups.end())
            groups.push_back(group);
    std::sort(groups.begin(), groups.end());
    for (std::int64_t group : groups) {
        auto *top = new QTreeWidgetItem(m_tree, {groupCaption(group)});
        top->setFlags(top->flags() | Qt::ItemIsUserCheckable);
        top->setCheckState(0, Qt::Unchecked);
        top->setData(0, GroupRole, static_cast<qlonglong>(group));
        top->setData(0, RowRole, -1);
        for (std::int64_t row = 0; row <= m_engine->GenPar_Count; ++row) {
            if (m_engine->GenPar_Group[static_cast<std::size_t>(row)] != group)
                continue;
            auto *item = new QTreeWidgetItem(
                top,
                {QString::fromStdString(m_engine->GenPar_Desc[static_cast<std::size_t>(row)])});
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(0, Qt::Unchecked);
            item->setData(0, RowRole, static_cast<qlonglong>(row));
            item->setData(0, GroupRole, static_cast<qlonglong>(group));
        }
    }
    m_filling = false;
    connect(m_tree, &QTreeWidget::itemChanged, this,
            [this](QTreeWidgetItem *item, int) { itemChanged(item); });
}

void GenFilters_cont::itemChanged(QTreeWidgetItem *item)
{
    if (m_filling)
        return;
    const bool on = item->checkState(0) == Qt::Checked;
    const std::int64_t row = item->data(0, RowRole).toLongLong();
    const std::int64_t group = item->data(0, GroupRole).toLongLong();
    if (row < 0)
        ExcludeParameters(lampOf(group), group, on);
    else
        m_engine->set_ParFilter(row, on);
    emit Changed();
}

void GenFilters_cont::ExcludeParameters(std::int64_t lamp, std::int64_t group, bool on)
{
    m_engine->set_ButFilter(lamp, on);
    for (std::int64_t row = 0; row <= m_engine->GenPar_Count; ++row)
        if (m_engine->GenPar_Group[static_cast<std::size_t>(row)] == group)
            m_engine->set_ParFilter(row, on);
    LoadPref();
}

void GenFilters_cont::LoadPref()
{
    m_filling = true;
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *top = m_tree->topLevelItem(i);
        const std::int64_t group = top->data(0, GroupRole).toLongLong();
        const auto lamp = static_cast<std::size_t>(lampOf(group));
        top->setCheckState(0, m_engine->GF_BUTSET[lamp] ? Qt::Checked : Qt::Unchecked);
        for (int c = 0; c < top->childCount(); ++c) {
            QTreeWidgetItem *item = top->child(c);
            const std::int64_t row = item->data(0, RowRole).toLongLong();
            item->setCheckState(0, m_engine->isExcluded(row) ? Qt::Checked : Qt::Unchecked);
        }
    }
    m_filling = false;
}

void GenFilters_cont::Reset()
{
    std::fill(m_engine->GF_FILTER.begin(), m_engine->GF_FILTER.end(), 0);
    std::fill(m_engine->GF_BUTSET.begin(), m_engine->GF_BUTSET.end(), 0);
    LoadPref();
    emit Changed();
}
