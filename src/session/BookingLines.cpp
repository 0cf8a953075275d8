#include "BookingLines.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "EditParams.h"
#include "Format.h"
#include "MessageBox.h"
#include "MiscFunctions.h"
#include "Presenter.h"
#include "TableFields.h"

#include <QBuffer>
#include <QLineEdit>
#include <QRegularExpression>

namespace ksb::session {

QString DocumentNumber(const QString &doc, const QString &revisie)
{
    const QString trimmed = doc.trimmed();
    if (trimmed == QLatin1String("*SCAN*"))
        return QStringLiteral("(geen)");
    return trimmed + revisie;
}

QIcon LineIcon(IconKind kind, const QVariant &value, const IconLookup &named)
{
    const auto icon = [&named](const char *name) { return named ? named(QLatin1String(name)) : QIcon(); };
    switch (kind) {
    case IconKind::Status:
        switch (value.toInt()) {
        case 0: return icon("Lock_red.svg");
        case 1: return icon("ok_orange.svg");
        case 2: return icon("ok_green.svg");
        default: return {};
        }
    case IconKind::Lock: return value.toInt() == 1 ? icon("Lock_red.svg") : QIcon();
    case IconKind::Accept:
        switch (value.toInt()) {
        case -1: return icon("stamp_red.svg");
        case 1: return icon("stamp_green.svg");
        default: return {};
        }
    case IconKind::Match: {
        const QString v = value.toString().trimmed();
        if (v == QLatin1String("J"))
            return icon("stamp_green.svg");
        if (v == QLatin1String("T"))
            return icon("ok.svg");
        return {};
    }
    case IconKind::None: break;
    }
    return {};
}

LineGridModel::LineGridModel(ksb::memtable::TFDMemTable *table, QList<ksb::memtable::TableColumn> columns,
                             QHash<int, IconKind> iconColumns, IconLookup named, QObject *parent)
    : TableModel(table, std::move(columns), parent), m_icons(std::move(iconColumns)), m_named(std::move(named))
{
}

QVariant LineGridModel::data(const QModelIndex &index, int role) const
{
    const auto it = m_icons.constFind(index.column());
    if (it == m_icons.constEnd())
        return TableModel::data(index, role);
    if (role == Qt::DisplayRole)
        return QVariant();
    if (role == Qt::DecorationRole) {
        const QIcon icon = LineIcon(*it, TableModel::data(index, RawValueRole), m_named);
        return icon.isNull() ? QVariant() : QVariant(icon);
    }
    return TableModel::data(index, role);
}

LineTotals SumLines(ksb::memtable::TFDMemTable &t)
{
    LineTotals totals;
    if (!t.Active())
        return totals;
    const ksb::memtable::TField *db = t.FindField(QStringLiteral("dbbasis"));
    const ksb::memtable::TField *cr = t.FindField(QStringLiteral("crbasis"));
    if (!db || !cr)
        return totals;
    const int at = t.RecNo();
    t.DisableControls();
    for (t.First(); !t.Eof(); t.Next()) {
        totals.debit += db->AsFloat();
        totals.credit += cr->AsFloat();
    }
    if (at > 0)
        t.SetRecNo(at);
    t.EnableControls();
    totals.debit = RoundDec(totals.debit, ClientVar::DefaultDec);
    totals.credit = RoundDec(totals.credit, ClientVar::DefaultDec);
    return totals;
}

void ShowTotals(const LineTotals &totals, QLineEdit *totDb, QLineEdit *totCr, QLineEdit *salDb, QLineEdit *salCr)
{
    const auto show = [](QLineEdit *e, double v) { e->setText(ksb::rtl::FormatFloat(ClientVar::FormatB, v)); };
    show(totDb, totals.debit);
    show(totCr, totals.credit);
    show(salDb, totals.balanceDebit());
    show(salCr, totals.balanceCredit());
}

namespace {

// A parameter dialog of one memo, as the line dialogs show it; the text or nothing.
std::optional<QString> askMemo(QWidget *owner, const QString &title, const QString &name, const QString &label,
                               const QStringList &lines)
{
    TEditParamsForm dialog(owner, title);
    dialog.ChangeStyleLookupGroup(QStringLiteral("groupboxnotitlestyle"));
    dialog.SetBounds(520, 100, 5);
    const QString g = QStringLiteral("comm");
    dialog.CreateGroup(g, QString());
    dialog.AddMemoParam(g, name, label, 350, &lines, 150);
    if (ksb::ui::Presenter::instance().exec(&dialog) != 1)
        return std::nullopt;
    return dialog.GetValue(g, name).AsString().split(u'\n').join(u'\r');
}

QString amount(double v)
{
    return ksb::rtl::FormatFloat(ClientVar::FormatB, v);
}

} // namespace

std::optional<QString> AskLineComment(QWidget *owner, const QString &current)
{
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    return askMemo(owner, QStringLiteral("Wijzigen Commentaar boekingslijn"), QStringLiteral("comm"),
                   QStringLiteral("Commentaar :"), current.split(breaks));
}

std::optional<QString> AskRejectReason(QWidget *owner)
{
    return askMemo(owner, QStringLiteral("Document Weigeren"), QStringLiteral("reden"), QStringLiteral("Reden :"), {});
}

bool MatchLines(QWidget *owner, ksb::memtable::TFDMemTable &lines, const QList<int> &records,
                const QStringList &keyFields, const std::function<std::unique_ptr<TResult>(QIODevice *stream)> &send,
                bool *balanced)
{
    using ksb::memtable::FieldType;
    if (balanced)
        *balanced = true;
    ksb::memtable::TFDMemTable keys;
    double debit = 0, credit = 0;
    try {
        // "name=source" takes the field under another name.
        QList<std::pair<QString, QString>> fields;
        for (const QString &f : keyFields)
            fields.append({f.section(u'=', 0, 0), f.contains(u'=') ? f.section(u'=', 1) : f});
        for (const auto &[name, from] : fields) {
            const auto *source = lines.FindField(from);
            const bool number = source && source->DataType() == FieldType::Integer;
            keys.AddField(name, number ? FieldType::Integer : FieldType::String, number ? 0 : (source ? source->Size() : 10));
        }
        keys.Open();
        const int at = lines.RecNo();
        for (int rec : records) {
            if (!lines.SetRecNo(rec))
                continue;
            debit += fieldNumber(lines, "dbbasis");
            credit += fieldNumber(lines, "crbasis");
            keys.Append();
            for (const auto &[name, from] : fields)
                keys.FieldByName(name).SetAsVariant(lines.FieldByName(from).AsVariant());
            keys.Post();
        }
        if (at > 0)
            lines.SetRecNo(at);
    } catch (const std::exception &e) {
        MsgErrorEx(0, {}, QStringLiteral("FOUT : Bij aanmaken tijdelijk bestand"), QString(), QString::fromUtf8(e.what()),
                   owner);
        return false;
    }
    debit = RoundDec(debit, ClientVar::DefaultDec);
    credit = RoundDec(credit, ClientVar::DefaultDec);
    if (debit != credit) {
        if (balanced)
            *balanced = false;
        MsgError(0, {},
                 QStringLiteral("FOUT : Manueel afpunten niet mogelijk, DEBET<>CREDIT\rTotaal DB : %1\rTotaal CR : %2\r"
                                "Verschil : %3")
                     .arg(amount(debit), amount(credit), amount(RoundDec(debit - credit, ClientVar::DefaultDec))),
                 owner);
        return false;
    }
    if (MsgQuestion(1, {}, QStringLiteral("Weet u zeker dat u deze lijnen manueel wenst af te punten ? "), owner) != mrYes)
        return false;
    try {
        QBuffer stream;
        stream.open(QIODevice::ReadWrite);
        keys.SaveToStream(stream, ksb::memtable::TFDStorageFormat::sfXML);
        stream.seek(0);
        const auto result = send(&stream);
        if (result && result->IsSuccess) {
            MsgSuccess(0, {}, QStringLiteral("Geselecteerde documenten werden succesvol afgepunt !"), owner);
            return true;
        }
        MsgErrorEx(0, {}, QStringLiteral("FOUT : Manueel Afpunten niet mogelijk"), result.get(), owner);
    } catch (const std::exception &e) {
        MsgError(0, {}, QStringLiteral("FOUT : Manueel afpunten niet mogelijk\r\r") + QString::fromUtf8(e.what()), owner);
    }
    return false;
}

} // namespace ksb::session
