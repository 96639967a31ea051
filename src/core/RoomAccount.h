#pragma once

#include "platform/db/Money.h"

// Hands a room-account amount of a bill to the hotel's room-account library, named by the INI key
// [Entegrasyon] "Oda Hesabi Entegrasyon DLL adi" and loaded for the transfer. Its export "Main"
// takes the bill ID and the amount in ten-thousandths and answers whether it booked the amount.
// Every failure is told to the user; true only when the library booked it.
bool RoomAccountTransfer(int adisyonId, db::Money tutar);
