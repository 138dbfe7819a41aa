// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/rigctl_secret.h"

#include <QByteArray>
#include <QCryptographicHash>

std::optional<std::string> RigctlSecretOf(std::string_view password) {
    if (password.size() < kRigctlPasswordMinBytes || password.size() > kRigctlPasswordMaxBytes)
        return std::nullopt;
    const QByteArray digest = QCryptographicHash::hash(
        QByteArrayView(password.data(), static_cast<qsizetype>(password.size())),
        QCryptographicHash::Md5);
    return digest.toHex().toStdString();
}

bool IsRigctlSecret(std::string_view given, std::string_view secret) {
    if (secret.size() != kRigctlSecretChars || given.size() != secret.size())
        return false;
    // Volatile, so that the compiler cannot stop at the first difference.
    volatile unsigned char differ = 0;
    for (std::size_t i = 0; i < secret.size(); ++i)
        differ = differ | static_cast<unsigned char>(given[i] ^ secret[i]);
    return differ == 0;
}
