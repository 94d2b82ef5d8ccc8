10
aaaaaaaaaa nnnnnnnnn MMMDDDYY
10
aaaaaaaaaa nnnnnnnnn MMMDDDYY
10
aaaaaaaaaa nnnnnnnnn MMMDDDYY
10
aaaaaaaaaa nnnnnnnnn MMMDDDYY
10
aaaaaaaaaa nnnnnnnnn MMMDDDYY
10
aaaaaaaaaa nnnnnnnnn MMMDDDYY
10
aaaaaaaaaa nnnnnnnnn MMMDDDYY
* end
