/*
 * Keeps each message twice: UTF-8 for what(), UTF-16 for Message().
 */
#include "platform/base/exceptions.h"

Exception::Exception(const String& Msg) : std::runtime_error(ToUtf8(Msg)), FMessage(Msg) {}

void AbstractError() { throw EAbstractError(u"Abstract Error"); }
