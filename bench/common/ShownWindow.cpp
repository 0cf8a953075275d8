#include "ShownWindow.h"

#include "GridStyle.h"
#include "MemTable.h"
#include "Ratio.h"
#include "TFDJSONDataSets.h"

#include <benchmark/benchmark.h>

#include <QAbstractTableModel>
#include <QApplication>
#include <QPixmap>
#include <QTableView>
#include <QVBoxLayout>
#include <QWidget>

#include <array>
#include <memory>

namespace ksb::bench {

namespace {

// The least a model can do to show a decoded table: each cell's text on demand.
class BareModel : public QAbstractTableModel {
public:
    void reset(std::unique_ptr<datasnap::TFDJSONDataSets> sets, const QString &dataset, const QStringList &columns)
    {
        beginResetModel();
        m_sets = std::move(sets);
        m_table = m_sets->GetDataSet(dataset);
        m_fields.clear();
        for (const QString &c : columns)
            if (ksb::memtable::TField *f = m_table ? m_table->FindField(c) : nullptr)
                m_fields.push_back(f->Index());
        endResetModel();
    }
    int rowCount(const QModelIndex &parent) const override
    {
        return parent.isValid() || !m_table ? 0 : m_table->RecordCount();
    }
    int columnCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : int(m_fields.size()); }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        return m_table->cellText(index.row(), m_fields[size_t(index.column())]);
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
            return QAbstractTableModel::headerData(section, orientation, role);
        return m_table->Fields(m_fields[size_t(section)]).FieldName();
    }

private:
    std::unique_ptr<datasnap::TFDJSONDataSets> m_sets;
    ksb::memtable::TFDMemTable *m_table = nullptr; // not owned: in m_sets
    std::vector<int> m_fields;
};

struct BareWindow {
    QWidget window;
    QTableView *view = nullptr; // not owned: a child of window
    BareModel model;
    BareWindow()
    {
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        view = new QTableView;
        layout->addWidget(view);
        view->setModel(&model);
    }
};

// The answers of one size, built once before the timing; each side takes them in turn.
struct SizeState {
    std::array<QByteArray, 3> answers;
    int nextReference = 0, nextMeasured = 0;
};

} // namespace

void useClientGridColours()
{
    UseDefaultGridStyle();
}

void paintFrame(QWidget *window, QSize size)
{
    if (!window->isVisible()) {
        window->resize(size);
        window->show();
    }
    QCoreApplication::processEvents();
    const QPixmap frame = window->grab();
    benchmark::DoNotOptimize(frame.cacheKey());
}

bool registerShown(ShownGoal goal)
{
    auto shared = std::make_shared<ShownGoal>(std::move(goal));
    auto bare = std::make_shared<std::unique_ptr<BareWindow>>();
    for (const int rows : shared->sizes) {
        auto state = std::make_shared<SizeState>();
        RatioGoal r;
        r.name = shared->window + " shown and painted / (decode + bare view), " + std::to_string(rows) + " rows";
        r.goal = shared->goal;
        r.rounds = shared->rounds;
        // Each side meets every answer before the timing: the first decode of the largest
        // grows the decoder's kept buffers (fresh memory the system maps in page by page),
        // which would otherwise fall on whichever side reads that answer first in a timed
        // round, and every round then starts both sides on the same answer.
        r.warmups = int(std::tuple_size_v<decltype(SizeState::answers)>);
        r.prepare = [shared, state, rows] {
            for (int v = 0; v < 3; ++v)
                state->answers[size_t(v)] = shared->answer(rows, v);
        };
        r.reference = [shared, state, bare] {
            if (!*bare)
                *bare = std::make_unique<BareWindow>();
            const QByteArray &answer = state->answers[size_t(state->nextReference++ % 3)];
            (*bare)->model.reset(datasnap::TFDJSONDataSets::fromJson(answer), shared->dataset, shared->columns);
            paintFrame(&(*bare)->window, shared->windowSize);
        };
        r.measured = [shared, state, rows] {
            const bool first = state->nextMeasured == 0;
            const QByteArray &answer = state->answers[size_t(state->nextMeasured++ % 3)];
            QWidget *window = shared->show(answer);
            paintFrame(window, shared->windowSize);
            // KSB_SHOWN_FRAMES=DIR keeps the first frame of each size, to compare what the
            // window shows before and after a change to it.
            if (const QString dir = qEnvironmentVariable("KSB_SHOWN_FRAMES"); first && !dir.isEmpty())
                window->grab().save(QStringLiteral("%1/%2-%3.png")
                                        .arg(dir, QString::fromStdString(shared->window).replace(u' ', u'-'))
                                        .arg(rows));
        };
        // The bare window goes with its size's rounds: a window must not outlive the
        // application, which ends before the registered benchmarks are destroyed.
        r.finish = [state, bare] {
            state->answers = {};
            bare->reset();
        };
        registerRatio(std::move(r));
    }
    return true;
}

} // namespace ksb::bench
