#include "Platform/Speech/NpyArray.h"

#include <QFile>
#include <QRegularExpression>
#include <cstring>
#include <stdexcept>

NpyArray NpyArray::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("Cannot open " + path.toStdString());
    }
    const QByteArray bytes = file.readAll();
    if (!bytes.startsWith("\x93NUMPY\x01\x00") || bytes.size() < 10) {
        throw std::runtime_error("Not a version 1.0 .npy file: " + path.toStdString());
    }
    const auto headerLength = static_cast<std::size_t>(static_cast<unsigned char>(bytes[8]))
        | static_cast<std::size_t>(static_cast<unsigned char>(bytes[9])) << 8;
    const QString header = QString::fromLatin1(bytes.mid(10, static_cast<qsizetype>(headerLength)));
    if (!header.contains("'descr': '<f4'") || !header.contains("'fortran_order': False")) {
        throw std::runtime_error("Not a C-order float32 array: " + path.toStdString());
    }
    NpyArray array;
    const QRegularExpressionMatch shape = QRegularExpression(R"('shape': \(([^)]*)\))").match(header);
    std::size_t count = 1;
    for (const QString& dimension : shape.captured(1).split(',', Qt::SkipEmptyParts)) {
        array.shape.push_back(dimension.trimmed().toULongLong());
        count *= array.shape.back();
    }
    const std::size_t dataOffset = 10 + headerLength;
    if (static_cast<std::size_t>(bytes.size()) != dataOffset + count * sizeof(float)) {
        throw std::runtime_error("Data does not match the shape: " + path.toStdString());
    }
    array.values.resize(count);
    std::memcpy(array.values.data(), bytes.constData() + dataOffset, count * sizeof(float));
    return array;
}
