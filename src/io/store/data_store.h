#pragma once
// The data file and its tables, owned together for the application's wiring.
// Windows and feeds take only the piece they use.

#include "io/store/data_file.h"
#include "io/store/draw_table.h"
#include "io/store/login_table.h"
#include "io/store/lookup_queries.h"
#include "io/store/random_set_table.h"

class DataStore
{
public:
    DataStore() : m_draws(m_file), m_login(m_file), m_randomSets(m_file), m_lookups(m_file) {}

    bool Open(const QString &dataDir, DataFile::BodyCheck body = DataFile::BodyCheck::Now)
    {
        return m_file.Open(dataDir, DataFile::Access::ReadWrite, body);
    }

    DataFile &file() { return m_file; }
    DrawTable &draws() { return m_draws; }
    LoginTable &login() { return m_login; }
    RandomSetTable &randomSets() { return m_randomSets; }
    LookupQueries &lookups() { return m_lookups; }

private:
    DataFile m_file;
    DrawTable m_draws;
    LoginTable m_login;
    RandomSetTable m_randomSets;
    LookupQueries m_lookups;
};
