#pragma once
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

namespace quintara {

// The journals that let the next start finish or undo an interrupted exchange of files (a restore, an
// update). A journal is written whole or not at all: it goes to a side file that replaces the old one only
// once complete, so a start never reads half of one.
bool gravaDiario(const QString& caminho, const QJsonObject& conteudo, QString* erro);

// A list of names kept in a journal.
QStringList textosDoDiario(const QJsonValue& valor);

} // namespace quintara
