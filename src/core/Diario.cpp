#include "Diario.h"
#include "ErrosSistema.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QFile>
#include <QSaveFile>

#include <cstdio>

namespace quintara {

bool gravaDiario(const QString& caminho, const QJsonObject& conteudo, QString* erro)
{
    QSaveFile f(caminho);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || !GravaTudo(f, QJsonDocument(conteudo).toJson()) ||
        !f.commit()) {
        if (erro)
            *erro = TextoFalhaGravacao(caminho, f);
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
