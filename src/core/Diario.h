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

// Renames a file in one step, replacing a file already at `para` (rename(), not QFile::rename, which refuses
// to replace): the old file or the new one is there at every moment, never neither.
bool renomeia(const QString& de, const QString& para);

// A list of names kept in a journal.
QStringList textosDoDiario(const QJsonValue& valor);

} // namespace quintara
