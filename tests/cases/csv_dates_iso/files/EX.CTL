* date alone, two-digit years
6
aaaaaaaaa MMMDDDYY
* date and time to the minute
aaaaaaaaa YYYYMMDDHHUU
* to the second
aaaaaaaaa YYYYMMMDDDHHHUUUSSS
* year and month
aaaaaaaaa MMMYYYY
* time alone
2
aaaaaaaaa HHHUUUSS
* end
