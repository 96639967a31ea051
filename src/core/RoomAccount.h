#pragma once

#include "platform/db/Money.h"

#include <QString>

// Hands a room-account amount of a bill to the hotel's room-account library, named by the INI key
// [Entegrasyon] "Oda Hesabi Entegrasyon DLL adi" and loaded for the transfer. Its export "Main"
// takes the bill ID and the amount in ten-thousandths and answers whether it booked the amount.
// Empty when the library booked it, else the message for the user, which the caller shows once
// its transaction has ended.
QString RoomAccountTransfer(int adisyonId, db::Money tutar);
