#!/usr/bin/python3
"""Writes EmployeeIbanTable.h: valid Spanish account codes with the IBAN
python3-stdnum computes for each.

Run by hand when the table needs to change (the tests never run Python):
    /usr/bin/python3 make_iban_table.py > EmployeeIbanTable.h
"""
import random

from stdnum import iban
from stdnum.es import ccc

rnd = random.Random(20261228)


def digits(n):
    return ''.join(rnd.choice('0123456789') for _ in range(n))


print('// Written by make_iban_table.py: valid account codes and their IBANs.')
print('#pragma once')
print()
print('struct IbanCase {')
print('    const char *account;')
print('    const char *iban;')
print('};')
print()
print('static const IbanCase kEmployeeIbanCases[] = {')
for _ in range(50):
    bank, branch, account = digits(4), digits(4), digits(10)
    code = bank + branch + ccc.calc_check_digits(bank + branch + '00' + account) + account
    assert ccc.is_valid(code)
    value = ccc.to_iban(code)
    assert iban.is_valid(value)
    print('    {"%s", "%s"},' % (code, iban.compact(value)))
print('};')
