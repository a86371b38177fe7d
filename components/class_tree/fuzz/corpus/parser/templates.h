/* Template syntax for the parser: a default argument containing '>', operator members, an
   out-of-line member and a typedef'd struct. */
template <typename T, int N = (3 > 2)>
class Array : public Base<T, N> {
public:
    template <class U> void Assign(const U& from);
    T& operator[](int i) { return items[i]; }
    operator const char*() const;
    T items[N];
};
template <class T> T& Array<T>::At(int i) { return m[i]; }
typedef struct tagPOINT { long x; union { int a; } DUMMYUNIONNAME; } POINT, *PPOINT;
