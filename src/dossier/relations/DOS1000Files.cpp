// The tab "Bestanden" of the relations window: the files linked to the current relation,
// grouped by the dossier's upload categories ("Andere" for category 0), with upload,
// rename, open and delete. Where a file is stored is the file transfers' business; this
// tab passes the relation, the category and the file's number.
#include "DOS1000.h"

#include "DMForm.h"
#include "ReportFailure.h"

#include "ClientVar.h"
#include "DOS500Objects.h"
#include "DOSFileTransfers.h"
#include "EditParams.h"
#include "GridStyle.h"
#include "MessageBox.h"
#include "Presenter.h"
#include "ServerMethods.h"
#include "TFDJSONDataSets.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// What a node of the tree stands for (its data in the user role + 1).
enum NodeKind { OtherCategory = 0, File = 1, Category = -1 };
// Each node carries two values: its kind under this role and its number under TagRole. The number
// is a category number for a category node and the file's volgnr for a file node, so it means
// nothing without the kind.
constexpr int KindRole = Qt::UserRole;
constexpr int TagRole = Qt::UserRole + 1;

// No node at all gives Category, so callers can pass the tree's current item unchecked; a result
// of File also proves that the pointer is not null.
int kindOf(const QTreeWidgetItem *node)
{
    return node ? node->data(0, KindRole).toInt() : Category;
}

// The constructor attaches the node, so the tree owns it from the start. Without a parent it
// becomes a top-level node; with one, the tree argument is not used.
QTreeWidgetItem *addNode(QTreeWidget *tree, QTreeWidgetItem *parent, const QString &text, int tag, int kind)
{
    auto *node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
    node->setText(0, text);
    node->setData(0, TagRole, tag);
    node->setData(0, KindRole, kind);
    return node;
}

} // namespace

// Builds the tab's contents and connects them. If the tab does not exist nothing is created, which
// is why the methods below test TVfiles before using it.
void TDOS1000Form::WireFiles()
{
    QWidget *tab = TCadr->findChild<QWidget *>(QStringLiteral("TIadr_bestanden"));
    if (!tab)
        return;
    auto *box = new QVBoxLayout(tab);
    box->setContentsMargins(2, 2, 2, 2);
    TVfiles = new QTreeWidget;
    TVfiles->setObjectName(QStringLiteral("TVfiles"));
    TVfiles->setColumnCount(1);
    TVfiles->setHeaderLabels({QStringLiteral("Categorie")});
    TVfiles->header()->setStretchLastSection(true);
    StyleTreeView(TVfiles);
    box->addWidget(TVfiles, 1);
    auto *bar = new QHBoxLayout;
    // The buttons are made without a parent; they get the tab as parent once the bar is added to
    // its layout.
    const auto button = [bar](const char *name, const QString &text, const char *icon) {
        auto *b = new QPushButton(QIcon(QStringLiteral(":/relations/icons/") + QLatin1String(icon)), text);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        b->setEnabled(false);
        bar->addWidget(b);
        return b;
    };
    BTNfile_toevoegen = button("BTNfile_toevoegen", QStringLiteral("Toevoegen"), "add.svg");
    BTNfile_wijzigen = button("BTNfile_wijzigen", QStringLiteral("Wijzigen"), "edit.svg");
    BTNfile_open = button("BTNfile_open", QStringLiteral("Openen"), "open-file.svg");
    BTNfile_delete = button("BTNfile_delete", QStringLiteral("Verwijderen"), "delete.svg");
    bar->addStretch();
    box->addLayout(bar);
    TCadr->setTabEnabled(TCadr->indexOf(tab), true);

    // Takes a member function, so that each button shares the same route through
    // runReportingFailure. An action without a try block of its own, such as DeleteSelectedFile,
    // lets its exceptions rise to that call.
    const auto wire = [this](QPushButton *b, void (TDOS1000Form::*action)()) {
        connect(b, &QPushButton::clicked, this, [this, action] { ksb::session::runReportingFailure([&] { (this->*action)(); }, this); });
    };
    wire(BTNfile_toevoegen, &TDOS1000Form::UploadFiles);
    wire(BTNfile_wijzigen, &TDOS1000Form::RenameSelectedFile);
    wire(BTNfile_open, &TDOS1000Form::OpenSelectedFile);
    wire(BTNfile_delete, &TDOS1000Form::DeleteSelectedFile);
    connect(TVfiles, &QTreeWidget::currentItemChanged, this, [this] { SetFileButtons(); });
    connect(TVfiles, &QTreeWidget::itemDoubleClicked, this,
            [this] { ksb::session::runReportingFailure([this] { OpenSelectedFile(); }, this); });
    // The files are read when the tab is brought to the front. The page is compared by widget and
    // not by a fixed index, so moving tabs does not break this.
    connect(TCadr, &QTabWidget::currentChanged, this, [this, tab](int index) {
        if (TCadr->widget(index) == tab)
            ksb::session::runReportingFailure([this] { LoadFiles(); }, this);
    });
}

// Rebuilds the whole tree from the server, after each change and when the tab is shown. All
// earlier nodes are deleted, so no node pointer may be kept across this call, and the selection
// returns to the first category.
void TDOS1000Form::LoadFiles()
{
    if (!TVfiles)
        return;
    // The categories: "Andere" first, then the dossier's list in its order.
    TVfiles->clear();
    // Its number 0 is what the files' cat field is compared with below, so files with category 0
    // land here.
    addNode(TVfiles, nullptr, QStringLiteral("Andere"), 0, OtherCategory);
    for (const auto &cat : m_dm->DOSFCATList)
        addNode(TVfiles, nullptr, cat->Oms, cat->Volgnr, Category);

    // Closed before anything can fail, so that without a current relation or a connection the tree
    // shows categories only and not the files of the previous relation.
    CDSbestanden.Close();
    CDSbestanden.SetFiltered(false);
    if (!CurrKLNR.isEmpty()) {
        auto proxy = m_dm->GetKSBServerMethodsClient(false);
        if (proxy) {
            std::unique_ptr<TResult> r;
            const auto sets = proxy->D_ADRF_Get(CurrKL, CurrKLNR, r);
            // The rows are reached through sets and must be copied while it is still in scope.
            const ksb::memtable::TFDMemTable *rows = sets ? sets->GetDataSet(QStringLiteral("ADRF")) : nullptr;
            if (r && r->IsSuccess && rows) {
                CDSbestanden.ClearFields();
                CDSbestanden.AppendData(*rows);
            } else {
                MsgErrorEx(0, {}, QStringLiteral("Kon de DOS-bestanden niet inlezen."), r.get(), this);
            }
        }
    }
    // Files under their category; a category no longer in the list hides its files.
    if (CDSbestanden.Active() && !CDSbestanden.IsEmpty()) {
        // Runs through all files once per category. With categories 0 and 3 and files in 0, 3 and
        // 7, the first pass adds one file, the second adds one, and the file in 7 is never added.
        // Two categories with the same number would both show the same files.
        for (int i = 0; i < TVfiles->topLevelItemCount(); ++i) {
            QTreeWidgetItem *cat = TVfiles->topLevelItem(i);
            const int nr = cat->data(0, TagRole).toInt();
            for (CDSbestanden.First(); !CDSbestanden.Eof(); CDSbestanden.Next())
                if (CDSbestanden.FieldByName(QStringLiteral("cat")).AsInteger() == nr)
                    addNode(TVfiles, cat, CDSbestanden.FieldByName(QStringLiteral("oms")).AsString(),
                            CDSbestanden.FieldByName(QStringLiteral("volgnr")).AsInteger(), File);
        }
    }
    TVfiles->expandAll();
    if (TVfiles->topLevelItemCount() > 0)
        TVfiles->setCurrentItem(TVfiles->topLevelItem(0));
    // Called directly as well, so that the buttons are right even if the selection did not signal
    // a change.
    SetFileButtons();
}

void TDOS1000Form::SetFileButtons()
{
    if (!TVfiles)
        return;
    const bool user = ClientVar::KSBLevel > ulViewer;
    // Selecting a category, or nothing, gives false, and so does a file node when no relation is
    // current.
    const bool file = kindOf(TVfiles->currentItem()) == File && !CurrKLNR.isEmpty();
    if (!user)
        return; // a viewer's buttons stay disabled
    for (QPushButton *b : {BTNfile_wijzigen, BTNfile_delete, BTNfile_open})
        b->setEnabled(file);
}

// Asks for one category first and then for the files, which all go into that category. Cancelling
// either dialog uploads nothing, but the tree is still reloaded.
void TDOS1000Form::UploadFiles()
{
    if (ClientVar::KSBLevel <= ulViewer || CurrKLNR.isEmpty())
        return;
    QStringList names;
    QList<int> numbers;
    // names and numbers must be filled in step, because the choice comes back as a position. With
    // categories 10 and 20, position 1 gives 20 and position 2, "Andere", gives 0.
    for (const auto &cat : m_dm->DOSFCATList) {
        names << cat->Oms;
        numbers << cat->Volgnr;
    }
    names << QStringLiteral("Andere");
    numbers << 0;
    TEditParamsForm choice(this, QStringLiteral("Bestand Uploaden"));
    choice.SetBounds(400, 70, 5);
    choice.CreateGroup(QStringLiteral("cat"), QString());
    choice.AddComboboxParam(QStringLiteral("cat"), QStringLiteral("cat"), QStringLiteral("Categorie :"), 200, 0, names);
    try {
        if (ksb::ui::Presenter::instance().exec(&choice) == QDialog::Accepted) {
            // A position outside the list also falls back to 0.
            const int cat = numbers.value(choice.GetValue(QStringLiteral("cat"), QStringLiteral("cat")).AsInteger(), 0);
            QFileDialog chooser(this);
            chooser.setObjectName(QStringLiteral("OpenDialog"));
            chooser.setAcceptMode(QFileDialog::AcceptOpen);
            chooser.setFileMode(QFileDialog::ExistingFiles);
            if (ksb::ui::Presenter::instance().exec(&chooser) == QDialog::Accepted)
                for (const QString &file : chooser.selectedFiles())
                    DOSFileTransfers::UploadAdrFile(CurrKL, CurrKLNR, file, cat, m_dm->DSConnection());
        }
    } catch (const std::exception &) {
        // An exception ends the loop, so the files after the failing one are not tried; the reload
        // below then shows what the server holds.
        MsgError(9, {}, QStringLiteral("FOUT : bij opslaan bestanden"), this);
    }
    LoadFiles();
}

void TDOS1000Form::RenameSelectedFile()
{
    QTreeWidgetItem *node = TVfiles ? TVfiles->currentItem() : nullptr;
    // This test also covers an empty selection, so node can be used freely from here on.
    if (ClientVar::KSBLevel <= ulViewer || kindOf(node) != File)
        return;
    TEditParamsForm dialog(this, QStringLiteral("Bestand : ") + node->text(0));
    dialog.SetBounds(400, 120, 5);
    dialog.CreateGroup(QStringLiteral("oms"), QString());
    dialog.AddStringParam(QStringLiteral("oms"), QStringLiteral("oms"), QStringLiteral("Bestandsnaam"), 250, node->text(0),
                          255);
    if (ksb::ui::Presenter::instance().exec(&dialog) != QDialog::Accepted)
        return;
    try {
        auto proxy = m_dm->GetKSBServerMethodsClient(false);
        if (proxy) {
            // The file is found by its number within the relation; only its description changes.
            const auto r = proxy->D_ADRF_Update(CurrKL, CurrKLNR, node->data(0, TagRole).toInt(),
                                                dialog.GetValue(QStringLiteral("oms"), QStringLiteral("oms")).AsString());
            if (!r || !r->IsSuccess)
                MsgErrorEx(0, {}, QStringLiteral("FOUT : Tijdens het hernoemen van bestand."), r.get(), this);
        }
    } catch (const std::exception &e) {
        // Caught here so that the reload still follows and the tree shows the name the server has.
        MsgError(0, {0}, ksb::session::failureText(e), this);
    }
    LoadFiles();
}

void TDOS1000Form::DeleteSelectedFile()
{
    QTreeWidgetItem *node = TVfiles ? TVfiles->currentItem() : nullptr;
    if (ClientVar::KSBLevel <= ulViewer || kindOf(node) != File)
        return;
    // Any answer other than 6 leaves the file alone.
    if (MsgQuestion(9, {5}, QString(), this) != 6)
        return;
    // If this throws, the reload is skipped and the tree stays as it was.
    DOSFileTransfers::DeleteAdrFile(CurrKL, CurrKLNR, node->data(0, TagRole).toInt(), m_dm->DSConnection());
    LoadFiles();
}

void TDOS1000Form::OpenSelectedFile()
{
    QTreeWidgetItem *node = TVfiles ? TVfiles->currentItem() : nullptr;
    // A double click reaches this method for category nodes too, so the kind has to be tested
    // here.
    if (kindOf(node) != File || CurrKLNR.isEmpty())
        return;
    // Fetched into the temp folder and opened only through the list of document kinds.
    DOSFileTransfers::OpenAdrFile(CurrKL, CurrKLNR, node->data(0, TagRole).toInt(), m_dm->DSConnection());
}
