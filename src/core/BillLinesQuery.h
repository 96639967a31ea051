#pragma once

#include "platform/db/Query.h"

// The lines of the bill on screen, for its grid, from a statement that takes the bill as :FISID.
// Read again, they stay when the read fails (the link is down, say); another bill's lines never
// stay on screen.
class TBillLinesQuery : public db::Query {
public:
    TBillLinesQuery(db::Connection& conn, const QString& sql);

    // The bill's lines; none for no bill (an ID of 0 or less).
    void Load(int adisyonId);

private:
    int adisyonId_ = 0;
};
