/*
 * Writes a journal as indented JSON through SubstituiArquivo, renames with std::rename so that a
 * file already at the target is replaced, and reads a journal's JSON array back as strings.
 */
#include "Diario.h"
#include "ErrosSistema.h"
#include "Substituicao.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QFile>
#include <QSaveFile>

#include <cstdio>

namespace quintara {

bool gravaDiario(const QString& caminho, const QJsonObject& conteudo, QString* erro)
{
    return SubstituiArquivo(caminho, QJsonDocument(conteudo).toJson(), erro);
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
