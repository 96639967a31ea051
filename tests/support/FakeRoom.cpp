// A room-account library for tests. "Main" books the amount while fakeRoomAccept is non-zero and
// refuses it otherwise; it keeps the number of calls and what it was given last. The test reads
// and switches these through the same library handle.
#include <cstdint>

extern "C" {

int fakeRoomAccept = 1;
int fakeRoomCalls = 0;
int32_t fakeRoomLastBill = 0;
int64_t fakeRoomLastAmount = 0;

uint8_t Main(int32_t adisyonId, int64_t tutar) {
    ++fakeRoomCalls;
    fakeRoomLastBill = adisyonId;
    fakeRoomLastAmount = tutar;
    return fakeRoomAccept != 0 ? 1 : 0;
}
}
