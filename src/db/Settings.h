#pragma once
#include "core/DadosUsuario.h"
#include <QString>
#include <QVariant>

namespace quintara {

// The settings file "QUINTARA.INI": section "Ultimo" keeps the last case used per module; the other sections
// keep the user's identification and the program's addresses. It lives in the user's configuration folder
// (QUINTARA_CONFIG names another folder; tests set one).
namespace Settings {
QString filePath();
void setFolder(const QString& folder);

// Keys of section "Ultimo".
inline const char* const Processo = "Processo";
inline const char* const ProcessoCJF = "ProcessoCJF";
inline const char* const ProcessoCONDO = "ProcessoCONDO";
inline const char* const ProcessoFGTS = "ProcessoFGTS";
inline const char* const ProcessoLEASING = "ProcessoLEASING";
inline const char* const Processofin = "Processofin";
inline const char* const Processopoup = "Processopoup";

QString ultimo(const QString& key);                       // empty when missing
void setUltimo(const QString& key, const QString& identificacao);

DadosUsuario dadosUsuario();
void setDadosUsuario(const DadosUsuario& d);

// Any other value: "Secao/Chave".
QVariant value(const QString& key, const QVariant& defaultValue = {});
void setValue(const QString& key, const QVariant& value);
} // namespace Settings

} // namespace quintara
