#include "Diario.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QFile>
#include <QSaveFile>

#include <cstdio>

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

bool renomeia(const QString& de, const QString& para)
{
    return std::rename(QFile::encodeName(de).constData(), QFile::encodeName(para).constData()) == 0;
}

QStringList textosDoDiario(const QJsonValue& valor)
{
    QStringList l;
    for (const QJsonValue& v : valor.toArray())
        l << v.toString();
    return l;
}

} // namespace quintara
