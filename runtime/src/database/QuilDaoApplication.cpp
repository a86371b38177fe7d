// The program's database, one for each wrapper shape; both start from the same source.
#include "quil/QuilADO.h"
#include "quil/QuilDao.h"

QuilDaoDatabase& QuilDaoDatabase::Application() {
    static QuilDaoDatabase database(DefaultApplicationSource());
    return database;
}

QuilADODatabase& QuilADODatabase::Application() {
    static QuilADODatabase database(DefaultApplicationSource());
    return database;
}
