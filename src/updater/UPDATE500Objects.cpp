#include "UPDATE500Objects.h"

#include "RecordRegistry.h"

void TQVVersion::Initialiseer()
{
    OSversion.clear();
    App.clear();
    FileNames.clear();
    QVVersie = AppVersie = ServerVersie = InterneVersie = ClientVersie = 0;
    IsBeta = false;
    Actief = true;
}

QString TQVVersion::ToString() const
{
    QString s = QStringLiteral("%1.%2.%3.%4.%5")
                    .arg(QVVersie)
                    .arg(AppVersie)
                    .arg(ServerVersie)
                    .arg(InterneVersie)
                    .arg(ClientVersie);
    if (IsBeta)
        s += QLatin1String(" Beta");
    return s;
}

QString TQVVersion::ToFolder() const
{
    return QStringList { OSversion, App, QString::number(QVVersie), QString::number(AppVersie),
        QString::number(ServerVersie), QString::number(ClientVersie) }
        .join(QLatin1Char('\\'));
}

void TQVVersion::visitFields(ksb::datasnap::FieldVisitor &v)
{
    v.field("OSversion", OSversion);
    v.field("App", App);
    v.field("QVVersie", QVVersie);
    v.field("AppVersie", AppVersie);
    v.field("ServerVersie", ServerVersie);
    v.field("InterneVersie", InterneVersie);
    v.field("ClientVersie", ClientVersie);
    v.field("FileNames", FileNames);
    v.field("IsBeta", IsBeta);
    v.field("Actief", Actief);
}

namespace ksb::updater {
void RegisterUpdateRecordClasses()
{
    ksb::datasnap::RecordRegistry::instance().registerClass<TQVVersion>();
}
} // namespace ksb::updater
