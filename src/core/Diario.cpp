#include "Diario.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

namespace quintara {

bool gravaDiario(const QString& caminho, const QJsonObject& conteudo, QString* erro)
{
    QSaveFile f(caminho);
    if (!f.open(QIODevice::WriteOnly) || f.write(QJsonDocument(conteudo).toJson()) < 0 || !f.commit()) {
        if (erro)
            *erro = QStringLiteral("Não foi possível gravar \"%1\": %2").arg(f.fileName(), f.errorString());
        return false;
    }
    return true;
}

QStringList textosDoDiario(const QJsonValue& valor)
{
    QStringList l;
    for (const QJsonValue& v : valor.toArray())
        l << v.toString();
    return l;
}

} // namespace quintara
