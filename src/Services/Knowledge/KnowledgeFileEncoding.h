#pragma once

#include <QByteArray>

struct KnowledgeBase;

// The bytes of knowledge.json: compact, the keys of every object sorted, "/" inside strings written
// as "\/", other characters as plain UTF-8. Encoding never fails: a number that is not finite,
// which JSON cannot hold, is written as 0 and logged, so one bad value cannot stop every later
// save.
namespace KnowledgeFileEncoding {

QByteArray encode(const KnowledgeBase& document);

}
