// A customer-display library for tests. Each entry point counts its calls in an exported counter
// that the test reads through the same library handle. Built a second time without
// "YeniAdisyon".

extern "C" {

int fakeDisplayYeniAdisyon = 0;
int fakeDisplayOdemeAl = 0;
int fakeDisplaySiparis = 0;

#ifndef FAKE_DISPLAY_WITHOUT_YENI_ADISYON
void YeniAdisyon() {
    ++fakeDisplayYeniAdisyon;
}
#endif

void OdemeAl() {
    ++fakeDisplayOdemeAl;
}

void Siparis() {
    ++fakeDisplaySiparis;
}
}
