#include "Dossier.h"

#include "DMForm.h"
#include "DosServerMethods.h"
#include "EditParams.h"
#include "MessageBox.h"
#include "MiscFunctions.h"
#include "Presenter.h"
#include "TFDJSONDataSets.h"
#include "TableFields.h"
#include "WindowKit.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace ClientVar;
using ksb::memtable::TFDMemTable;

namespace {

QString exceptionText(const std::exception &e)
{
    if (const auto *ds = dynamic_cast<const ksb::datasnap::EDSError *>(&e))
        return ds->message();
    if (const auto *rtl = dynamic_cast<const ksb::rtl::Exception *>(&e))
        return rtl->message();
    return QString::fromUtf8(e.what());
}

QString text(const TFDMemTable &t, const char *field)
{
    return ksb::session::fieldText(t, field);
}

int number(const TFDMemTable &t, const char *field)
{
    return ksb::session::fieldInt(t, field);
}

TUserLevel level(int v)
{
    return TUserLevel(std::clamp(v, int(ulNone), int(ulSysAdmin)));
}

QPushButton *button(const QString &name, const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    ksb::ui::makePlainButton(b);
    return b;
}

} // namespace

TDossierForm::TDossierForm(QWidget *pOwner, TDMForm &pDM)
    : QDialog(pOwner)
    , m_dm(pDM)
{
    setObjectName(QStringLiteral("DossierForm"));
    setWindowTitle(QStringLiteral("Selecteer Dossier"));
    resize(500, 600);
    BuildControls();
    ksb::ui::installEnterAsTab(this);
    ksb::ui::installKeyUpPreview(this);
    m_dm.LoadPosition(QStringLiteral("DOSSIER"), this);
    EDsel->setFocus();
}

TDossierForm::~TDossierForm() = default;

void TDossierForm::BuildControls()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    PANELscale = new QWidget(this);
    PANELscale->setObjectName(QStringLiteral("PANELscale"));
    outer->addWidget(PANELscale);
    auto *content = new QVBoxLayout(PANELscale);

    auto *search = new QHBoxLayout;
    LBLsel = new QLabel(QStringLiteral("Zoek : "), PANELscale);
    LBLsel->setObjectName(QStringLiteral("LBLsel"));
    EDsel = new QLineEdit(PANELscale);
    EDsel->setObjectName(QStringLiteral("EDsel"));
    LBLsel->setBuddy(EDsel);
    BTNzoek = button(QStringLiteral("BTNzoek"), QStringLiteral("Zoek (F5)"), PANELscale);
    search->addWidget(LBLsel);
    search->addWidget(EDsel, 1);
    search->addWidget(BTNzoek);
    content->addLayout(search);

    TVgroepen = new QTreeWidget(PANELscale);
    TVgroepen->setObjectName(QStringLiteral("TVgroepen"));
    TVgroepen->setHeaderHidden(true);
    content->addWidget(TVgroepen, 1);
    LBLGeen = new QLabel(QStringLiteral("Geen dossiers gevonden"), PANELscale);
    LBLGeen->setObjectName(QStringLiteral("LBLGeen"));
    LBLGeen->setAlignment(Qt::AlignCenter);
    LBLGeen->hide();
    content->addWidget(LBLGeen);

    auto *buttons = new QHBoxLayout;
    BTNOk = button(QStringLiteral("BTNOk"), QStringLiteral("Open dossier (F12)"), PANELscale);
    BTNOk->setEnabled(false);
    BTNCancel = button(QStringLiteral("BTNCancel"), QStringLiteral("Annuleren"), PANELscale);
    buttons->addStretch(1);
    buttons->addWidget(BTNOk);
    buttons->addWidget(BTNCancel);
    content->addLayout(buttons);

    connect(BTNzoek, &QPushButton::clicked, this, [this] {
        Setsql();
        TVgroepen->setFocus();
    });
    connect(BTNOk, &QPushButton::clicked, this, [this] { OpenFromUser(); });
    connect(BTNCancel, &QPushButton::clicked, this, [this] { SetModalResult(2); });
    connect(TVgroepen, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *, int) { OpenFromUser(); });
    connect(TVgroepen, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *current, QTreeWidgetItem *) {
        if (current && current->type() == TTVDossier::ItemType) {
            CheckDossierSelectie();
            BTNOk->setEnabled(true);
        }
    });
}

void TDossierForm::SetModalResult(int pResult)
{
    m_modalResult = pResult;
    if (pResult != 0 && isVisible())
        done(pResult);
}

void TDossierForm::done(int r)
{
    m_modalResult = r;
    m_dm.SavePosition(QStringLiteral("DOSSIER"), this);
    QDialog::done(r);
}

int TDossierForm::Aantal() const
{
    return CDSdossier.Active() ? CDSdossier.RecordCount() : -1;
}

void TDossierForm::ResetSelection()
{
    EDsel->setText(QStringLiteral("%"));
    Setsql();
    EDsel->setFocus();
}

void TDossierForm::Setsql()
{
    TVgroepen->clear();
    BTNOk->setEnabled(false);
    auto *connection = m_dm.DSConnection();
    if (!connection || !connection->Connected())
        return;
    CDSdossier.Close();
    const QString pattern = MakeSearchPattern(EDsel->text(), true);
    EDsel->setText(pattern);
    try {
        TDOSServerMethodsClient proxy(connection, false);
        std::unique_ptr<TResult> result;
        auto sets = proxy.S_Open_Dossiers(KlantID, pattern, ApplicationName, DefaultDossier, false, result);
        if (!result || !result->IsSuccess) {
            MsgErrorEx(0, {}, QStringLiteral("FOUT : Bij Openen Dossiers."), result.get());
            return;
        }
        if (sets && sets->GetDataSet(QStringLiteral("QRY")))
            CDSdossier.AppendData(*sets->GetDataSet(QStringLiteral("QRY")));
        else
            CDSdossier.Open();
        DossierCount = result->xGood;
    } catch (const std::exception &e) {
        MsgError(0, {}, QStringLiteral("ERROR : ") + exceptionText(e));
        return;
    }
    if (CDSdossier.IsEmpty()) {
        LBLGeen->show();
        EDsel->setFocus();
    } else {
        LBLGeen->hide();
        VulDossierBoom();
    }
    if (DossierCount == 1 && !CDSdossier.IsEmpty()) {
        CDSdossier.First();
        DefaultDossier = number(CDSdossier, "DOSSIERID");
        if (KiesDossier())
            SetModalResult(1);
    }
}

QTreeWidgetItem *TDossierForm::MaakTVGroep(const QString &pText)
{
    auto *item = new QTreeWidgetItem;
    item->setText(0, pText);
    return item;
}

TTVDossier *TDossierForm::MaakTVDossier()
{
    auto *item = new TTVDossier;
    item->setText(0, text(CDSdossier, "NAAM").trimmed());
    item->setData(0, Qt::UserRole, QStringLiteral("treeviewitemstyle"));
    item->DossierID = number(CDSdossier, "DOSSIERID");
    item->Owner = number(CDSdossier, "CLID");
    item->KSBRole = level(number(CDSdossier, "KSBLEVEL"));
    item->COMRole = level(number(CDSdossier, "COMLEVEL"));
    item->PWReq = text(CDSdossier, "PWREQ").left(1);
    item->IsOwner = text(CDSdossier, "IsOwner") == QLatin1String("J");
    return item;
}

void TDossierForm::VulDossierBoom()
{
    TVgroepen->setUpdatesEnabled(false);
    QTreeWidgetItem *select = nullptr;
    bool defaultFound = false;
    try {
        TVgroepen->clear();
        auto externe = std::unique_ptr<QTreeWidgetItem>(MaakTVGroep(QStringLiteral("Externe dossiers")));
        int currentGroup = -1;
        QTreeWidgetItem *group = nullptr;
        bool first = true;
        for (CDSdossier.First(); !CDSdossier.Eof(); CDSdossier.Next(), first = false) {
            const bool own = text(CDSdossier, "IsOwner") == QLatin1String("J");
            TTVDossier *item = nullptr;
            try {
                if (own) {
                    const int groupId = number(CDSdossier, "GroepID");
                    if (!group || groupId != currentGroup) {
                        currentGroup = groupId;
                        group = MaakTVGroep(text(CDSdossier, "GROEP").trimmed());
                        TVgroepen->addTopLevelItem(group);
                        group->setExpanded(true);
                    }
                    item = MaakTVDossier();
                    group->addChild(item);
                    if (first && !defaultFound)
                        select = item;
                    if (text(CDSdossier, "isdefault") == QLatin1String("J")) {
                        select = item;
                        defaultFound = true;
                    }
                } else {
                    item = MaakTVDossier();
                    externe->addChild(item);
                }
            } catch (const std::exception &e) {
                MsgError(0, {}, QStringLiteral("FOUT : Aanmaken TVDossier ") + text(CDSdossier, "NAAM").trimmed()
                                    + QStringLiteral("\r\r") + exceptionText(e));
            }
        }
        TVgroepen->expandAll();
        if (externe->childCount() > 0) {
            QTreeWidgetItem *ext = externe.release();
            TVgroepen->addTopLevelItem(ext);
            ext->setExpanded(true);
        }
        if (CDSdossier.RecordCount() == 1) {
            QTreeWidgetItemIterator it(TVgroepen);
            for (; *it; ++it)
                if ((*it)->type() == TTVDossier::ItemType)
                    select = *it;
        }
    } catch (const std::exception &e) {
        MsgError(0, {}, QStringLiteral("Fout bij het aannmaken TreeVieuw: Adresgroepen") + QStringLiteral("\r\r")
                            + exceptionText(e));
    }
    TVgroepen->setUpdatesEnabled(true);
    if (select)
        TVgroepen->setCurrentItem(select);
    if (defaultFound)
        BTNOk->setFocus();
}

bool TDossierForm::CheckDossierSelectie()
{
    QTreeWidgetItem *current = TVgroepen->currentItem();
    if (!current || current->type() != TTVDossier::ItemType) {
        DossierID = -1;
        return false;
    }
    DossierID = static_cast<TTVDossier *>(current)->DossierID;
    UserParID = 1;
    return true;
}

bool TDossierForm::KiesDossier()
{
    if (!CheckDossierSelectie())
        return false;
    auto &item = *static_cast<TTVDossier *>(TVgroepen->currentItem());
    if (!item.IsPWReq())
        return OpenDossierSessie(item, QString(), false);

    QString password;
    {
        TEditParamsForm dialog(this, QStringLiteral("Paswoord vereist voor ") + item.text(0));
        dialog.SetBounds(350, 120, 5);
        dialog.CreateGroup(QStringLiteral("PW"), QString());
        dialog.AddPassParam(QStringLiteral("PW"), QStringLiteral("PW"), QStringLiteral("Paswoord Dossier : "), 180, QString(),
                            100);
        if (ksb::ui::Presenter::instance().exec(&dialog) != 1)
            return false;
        password = dialog.GetValue(QStringLiteral("PW"), QStringLiteral("PW")).AsString();
    }
    // Only the hash of the typed password leaves this function.
    const QString key = MD5Hex(QString::number(item.Owner), password);
    password.fill(QLatin1Char(' '));
    return OpenDossierSessie(item, key, true);
}

bool TDossierForm::OpenDossierSessie(TTVDossier &pItem, const QString &pKey, bool pAsked)
{
    std::unique_ptr<TResult> result;
    try {
        TKSBServerMethodsClient proxy(m_dm.DSConnection(), false);
        result = proxy.B_OpenSession(pItem.DossierID, pKey);
    } catch (const std::exception &e) {
        if (!pAsked)
            MsgError(0, {}, QStringLiteral("Kon Dossier niet openen!") + QStringLiteral("\r\r") + exceptionText(e));
        return false;
    }
    if (!result || !result->IsSuccess) {
        MsgErrorEx(0, {}, QStringLiteral("Kon Dossier niet openen!"), result.get());
        return false;
    }
    ZetRechten(pItem);
    DossierPWReq = pItem.PWReq;
    return true;
}

void TDossierForm::ZetRechten(const TTVDossier &pItem)
{
    if (pItem.IsOwner) {
        KSBLevel = LoginKSBLevel;
        COMLevel = LoginCOMLevel;
        return;
    }
    KSBLevel = pItem.KSBRole < LoginKSBLevel ? pItem.KSBRole : LoginKSBLevel;
    COMLevel = pItem.COMRole > LoginCOMLevel ? pItem.COMRole : LoginCOMLevel;
}

void TDossierForm::OpenFromUser()
{
    if (KiesDossier())
        SetModalResult(1);
}

void TDossierForm::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (focusWidget() != TVgroepen) {
            TVgroepen->setFocus();
            QCoreApplication::sendEvent(TVgroepen, event);
            return;
        }
        break;
    case Qt::Key_Escape: // acted on when released
        event->accept();
        return;
    default:
        break;
    }
    QDialog::keyPressEvent(event);
}

void TDossierForm::keyReleaseEvent(QKeyEvent *event)
{
    QWidget *focus = focusWidget();
    const bool inTree = focus == TVgroepen;
    switch (event->key()) {
    case Qt::Key_Escape:
        SetModalResult(2);
        if (!isVisible())
            close();
        return;
    case Qt::Key_F5:
        Setsql();
        TVgroepen->setFocus();
        return;
    case Qt::Key_F3:
        EDsel->setFocus();
        return;
    case Qt::Key_F12:
        OpenFromUser();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter in the other fields moves on by itself (Enter as Tab).
        if (inTree && !KiesDossier())
            focusNextChild();
        else if (inTree)
            SetModalResult(1);
        return;
    default:
        break;
    }
    QDialog::keyReleaseEvent(event);
}

void TDossierForm::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    if (UserSchaal > 0)
        ksb::ui::applyUserScale(PANELscale, UserSchaal);
}

bool TDossierForm::Choose(QWidget *pOwner, TDMForm &pDM)
{
    TDossierForm form(pOwner, pDM);
    form.SetModalResult(0);
    form.ResetSelection();
    if (form.ModalResult() != 1)
        form.m_modalResult = ksb::ui::Presenter::instance().exec(&form);
    return form.ModalResult() == 1 && DossierID != 0;
}

bool FillOtherDossiers(TDMForm *dm, const QString &search, QComboBox *combo, QList<int> &ids)
{
    auto proxy = dm ? dm->GetKSBServerMethodsClient(false) : nullptr;
    if (!proxy)
        return false;
    std::unique_ptr<TResult> result;
    auto sets = proxy->S_Open_Dossiers(KlantID, search.toUpper(), ApplicationName, 0, true, result);
    TFDMemTable *rows = sets ? sets->GetDataSet(QStringLiteral("QRY")) : nullptr;
    if (!result || !result->IsSuccess || !rows)
        return false;
    TFDMemTable dossiers;
    dossiers.AppendData(*rows);
    const QSignalBlocker block(combo);
    ids.clear();
    combo->clear();
    for (dossiers.First(); !dossiers.Eof(); dossiers.Next()) {
        ids << dossiers.FieldByName(QStringLiteral("dossierid")).AsInteger();
        combo->addItem(dossiers.FieldByName(QStringLiteral("naam")).AsString());
    }
    combo->setCurrentIndex(-1);
    return true;
}
