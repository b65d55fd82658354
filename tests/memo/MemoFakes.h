#pragma once
// Fakes for the memo store: settings kept in maps with a log of every write, boxes that say Yes.
#include <QHash>
#include <QList>
#include <QStringList>

#include "fakes/ScriptedBoxes.h"
#include "memo/MemoStore.h"

namespace zt::test {

class FakeMemoSettings : public IMemoSettings {
public:
    QHash<int, qint32> ints;
    QHash<int, QString> strings;
    QHash<int, FontSpec> fonts;
    QList<int> written;  // setting numbers in the order they were written

    qint32 readInteger(int nNo) override
    {
        if (ints.contains(nNo))
            return ints.value(nNo);
        if (nNo == REG_ShowZettoCount)
            return 3;
        if (nNo >= REG_EnvMemoBackColor && nNo < REG_EnvMemoBackColor + kMemoSlots)
            return 16777215;
        return 0;
    }
    QString readString(int nNo) override { return strings.value(nNo); }
    bool readFont(int nNo, FontSpec &font) override
    {
        if (fonts.contains(nNo))
            font = fonts.value(nNo);
        return true;
    }
    bool writeInteger(int nNo, qint32 n) override
    {
        ints[nNo] = n;
        written << nNo;
        return true;
    }
    bool writeString(int nNo, const QString &s) override
    {
        strings[nNo] = s;
        written << nNo;
        return true;
    }
    bool writeFont(int nNo, const FontSpec &font) override
    {
        fonts[nNo] = font;
        written << nNo;
        return true;
    }
};

// The memo store's questions are answered Yes unless a test scripts otherwise.
struct FakeBoxes : ScriptedBoxes {
    FakeBoxes() { answer = BoxAnswer::Yes; }
};

}  // namespace zt::test
