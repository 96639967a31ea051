#pragma once

#include <QList>
#include <QString>
#include <functional>

// The signed-in user and the bill on screen, kept by the main window.
struct TBilgiler {
    bool KasaYetkisi = false;
    bool SysAdmin = false;
    QString KullaniciAdi;
    QString KullaniciKodu;
    QString DepartmanKodu;
    int AdisyonId = -1;
    int SatirId = 0;
    QString HizliSatisDepartmani;
    QString IndirimYuzdesi;
    QString IndirimKurali;
    QString Terazivar;
};

struct TGarson {
    QString Kodu;
    QString Adi;
};

struct TDepartman {
    QString Kodu;
    QString Adi;
};

template <typename T> using TFilterFunction = std::function<bool(const T&)>;

// A list whose range-for visits only the items its filter accepts. An iteration keeps the
// filter the list held when it began, so changing the filter meanwhile does not affect it.
template <typename T> class TFilteredList : public QList<T> {
public:
    class TFilteredEnumerator {
    public:
        TFilteredEnumerator(const TFilteredList* list, TFilterFunction<T> filter)
            : list_(list)
            , filter_(std::move(filter)) {}

        T GetCurrent() const { return list_->at(index_); }
        bool Accepts() const { return !filter_ || filter_(list_->at(index_)); }
        bool MoveNext() {
            const qsizetype count = list_->size();
            if (index_ >= count - 1)
                return false;
            do
                ++index_;
            while (index_ < count && !Accepts());
            return index_ < count;
        }

        // Range-for support: begin() moves to the first accepted item.
        TFilteredEnumerator& operator++() {
            if (!MoveNext())
                index_ = list_->size();
            return *this;
        }
        T operator*() const { return GetCurrent(); }
        bool operator!=(const TFilteredEnumerator& o) const { return index_ != o.index_; }

    private:
        friend class TFilteredList;
        const TFilteredList* list_;
        TFilterFunction<T> filter_;
        qsizetype index_ = -1;
    };

    void SetFilter(TFilterFunction<T> filter) { filter_ = std::move(filter); }
    TFilteredEnumerator GetEnumerator() const { return TFilteredEnumerator(this, filter_); }

    TFilteredEnumerator begin() const {
        TFilteredEnumerator e = GetEnumerator();
        ++e;
        return e;
    }
    TFilteredEnumerator end() const {
        TFilteredEnumerator e(this, filter_);
        e.index_ = this->size();
        return e;
    }

private:
    TFilterFunction<T> filter_;
};
