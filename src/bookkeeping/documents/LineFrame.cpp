#include "LineFrame.h"

#include "BASE500Objects.h"
#include "DMForm.h"
#include "KSB500Objects.h"
#include "MemTable.h"
#include "ServerMethods.h"
#include "TFDJSONDataSets.h"

#include <QKeyEvent>
#include <QLayout>
#include <QStackedWidget>
#include <QTableView>

bool TLineFrame::LeesDeel(TDMForm *dm, TDOCInfo &info, const QString &list, ksb::memtable::TFDMemTable &table)
{
    table.Close();
    auto proxy = dm ? dm->GetKSBServerMethodsClient(false) : nullptr;
    if (!proxy)
        return false;
    std::unique_ptr<TResult> result;
    auto sets = proxy->B_DOC_GetD(&info, result);
    auto *rows = result && result->IsSuccess && sets ? sets->GetDataSet(list) : nullptr;
    if (!rows)
        return false;
    table.AppendData(*rows);
    return true;
}

void TLineFrame::PlaceOn(QWidget *page, QStackedWidget *bottom)
{
    setParent(page);
    page->layout()->addWidget(this);
    bottom->setFixedHeight(PaneHeight());
    bottom->setCurrentWidget(page);
}

void TLineFrame::Present(const std::function<void()> &stelIn, QWidget *focus)
{
    stelIn();
    show();
    if (focus)
        focus->setFocus();
    else
        setFocus();
}

void TLineFrame::NaarRij(ksb::memtable::TFDMemTable &table, QTableView *grid, int recNo)
{
    if (!table.Active() || table.RecordCount() == 0)
        return;
    if (recNo < 1 || recNo > table.RecordCount())
        recNo = 1;
    table.SetRecNo(recNo);
    grid->setCurrentIndex(grid->model()->index(recNo - 1, 0));
}

bool TLineFrame::OkOfSluiten(QKeyEvent *event, const QWidget *ok, const std::function<void()> &save)
{
    switch (event->key()) {
    case Qt::Key_F12:
        if (!ok || ok->isEnabled())
            save();
        return true;
    case Qt::Key_Escape: FireClose(); return true;
    default: return false;
    }
}
